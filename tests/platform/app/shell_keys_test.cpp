// The keys every scene answers alike, driven through an input script as a player's keyboard
// would: Escape is the back key, F11 turns full screen on and off, Ctrl+Q quits.
#include "platform/app/shell_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/application.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/input_script.hpp"
#include "platform/core/input.hpp"
#include "platform/core/screen.hpp"

namespace hm {
namespace {

// Application and Screen keep their state in statics that outlive a test, so it is put back both
// before and after: a full screen or a quit request left behind would change the next test's
// result.
class ShellKeys : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        Screen::SetFullScreen(false);
    }
    void TearDown() override {
        Application::Reset();
        Screen::SetFullScreen(false);
    }
    void Load(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script_.LoadText(text, "keys.json", error)) << error;
    }
    // The counter goes up first, so the first call runs frame 1. The script's keys are pushed
    // before the engine's frame, which lets that frame see them.
    void Frame() {
        script_.PushFrame(++frame_);
        engine_.Frame(1.0f / 60);
    }

    Engine engine_;
    InputScript script_;
    long frame_ = 0;
};

TEST_F(ShellKeys, EscapeReachesTheGameAsTheBackKeyInItsFrameOnly) {
    // The script says "escape" but the game is asked about Back. The three frames look just
    // before, during and just after the press.
    Load(R"([{"frame": 2, "type": "key", "key": "escape"}])");
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
    EXPECT_FALSE(Application::quitRequested()) << "the back key is the scene's to answer";
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
}

TEST_F(ShellKeys, F11TurnsFullScreenOnAndOff) {
    Load(R"([{"frame": 2, "type": "key", "key": "f11"}, {"frame": 4, "type": "key", "key": "f11"}])");
    // One entry for each frame: the press in frame 2 turns full screen on, frame 3 keeps it, and
    // the press in frame 4 turns it off.
    const bool expected[] = {false, true, true, false, false};
    for (bool full : expected) {
        Frame();
        EXPECT_EQ(Screen::fullScreen(), full) << "after frame " << frame_;
    }
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ShellKeys, CtrlQAsksToQuitAfterItsFrame) {
    for (const char* name : {"ctrl+q", "quit"}) {
        // The request from the first name would otherwise still stand and fail the second round.
        // The script and the frame counter start anew as well, because the event waits for frame 3
        // counted from 1.
        Application::Reset();
        script_ = InputScript();
        frame_ = 0;
        Load(std::string(R"([{"frame": 3, "type": "key", "key": ")") + name + R"("}])");
        Frame();
        Frame();
        EXPECT_FALSE(Application::quitRequested()) << name;
        Frame();
        EXPECT_TRUE(Application::quitRequested()) << name;
        EXPECT_FALSE(Screen::fullScreen());
    }
}

}  // namespace
}  // namespace hm
