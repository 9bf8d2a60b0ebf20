// Input scripts: timed events read from JSON, pointer events aimed at nodes by path, and the
// refusals of a bad script.
#include <gtest/gtest.h>

#include "platform/app/input_script.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/ui_test_support.hpp"

namespace hm {
namespace {

using test::PointerProbe;
using Events = std::vector<std::string>;

// On a 1080 × 1920 screen (the 540 × 960 reference screen twice over, so a script's points and
// offsets land at twice their reference units): a 100 × 40 pad whose centre is 50 pixels right
// of the screen's centre, and a hidden one.
constexpr const char* kScene = R"({"name": "Scripted", "nodes": [
  {"name": "Canvas", "components": [{"component": "Canvas"}, {"component": "RectTransform"}],
   "children": [
     {"name": "Pad", "components": [
        {"component": "RectTransform", "sizeDelta": [100, 40], "anchoredPosition": [50, 0]},
        {"component": "Image"}, {"component": "PointerProbe"}]},
     {"name": "Hidden", "active": false, "components": [
        {"component": "RectTransform", "sizeDelta": [100, 40]}, {"component": "Image"},
        {"component": "PointerProbe"}]}]}]})";

// Plays a script against a live UI scene: Load parses the text, then Run feeds it to the engine
// frame by frame, and Pad shows what the pad's probe heard.
class ScriptedInput : public ::testing::Test {
protected:
    // The scene is built with the fixture's members, where a gtest assertion cannot end the test,
    // so its failure is reported here before a test looks up nodes in it.
    void SetUp() override { ASSERT_NE(ui.scene, nullptr) << ui.error; }
    void Load(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script.LoadText(text, "script.json", error)) << error;
    }
    // Numbers frames from 1, the lowest frame a script may name, and pushes a frame's events
    // before the engine runs it, so they are seen in that same frame. Each call starts again at 1,
    // so a test calls it once with all the frames it needs.
    void Run(long frames) {
        for (long frame = 1; frame <= frames; ++frame) {
            script.PushFrame(frame);
            ui.engine.Frame(1.0f / 60);
        }
    }
    const Events& Pad() { return ui.Get<PointerProbe>("Canvas/Pad")->events; }
    test::UiScene ui{kScene, 1080, 1920};
    InputScript script;
};

// The pad's centre is 1080 / 2 + 50 = 590 across and 1920 / 2 = 960 up. Run goes on to frame 3,
// one past the tap, which shows that the tap is not delivered again.
TEST_F(ScriptedInput, ATapOnANodePressesAndReleasesAtItsCentreInOneFrame) {
    Load(R"([{"frame": 2, "type": "tap", "node": "Canvas/Pad"}])");
    Run(3);
    EXPECT_EQ(Pad(), (Events{"Down 590,960", "Up 590,960", "Click 590,960"}));
}

// Offsets are doubled like points: the drag lands at 590 + 2 * 30 = 650 and 960 - 2 * 10 = 940,
// and the release at 10,20 becomes 20,40. That release is far outside the pad, yet the pad hears
// it because it took the press; no Click follows.
TEST_F(ScriptedInput, PointerEventsAimedAtANodeAreShiftedByTheirOffset) {
    Load(R"([{"frame": 1, "type": "down", "node": "Canvas/Pad"},
             {"frame": 2, "type": "drag", "node": "Canvas/Pad", "dx": 30, "dy": -10},
             {"frame": 3, "type": "up", "x": 10, "y": 20}])");
    Run(3);
    EXPECT_EQ(Pad(), (Events{"Down 590,960", "Drag 650,940", "Up 20,40"}));
}

// Events are numbered from 0 in the order of the list. A skipped event does not stop the script:
// the tap in frame 2 still gives the pad its Down, Up and Click, the three entries counted below.
TEST_F(ScriptedInput, AnEventAimedAtAMissingOrHiddenNodeIsSkippedWithAWarning) {
    LogCapture log;
    Load(R"([{"frame": 1, "type": "tap", "node": "Canvas/Nowhere"},
             {"frame": 1, "type": "tap", "node": "Canvas/Hidden"},
             {"frame": 2, "type": "tap", "node": "Canvas/Pad"}])");
    Run(2);
    EXPECT_EQ(Pad().size(), 3u);
    EXPECT_TRUE(log.Contains("script.json: event 0: no node \"Canvas/Nowhere\" on screen; event skipped"));
    EXPECT_TRUE(log.Contains("script.json: event 1: no node \"Canvas/Hidden\" on screen; event skipped"));
}

// The expected error starts with the name given to LoadText, then gives the event's index and the
// field, so a script's writer can find the mistake.
TEST(InputScriptText, ABadEventIsRefusedWithItsIndexAndField) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Some numbers are chosen to catch a careless conversion: 4294967296 is 2^32 and would wrap to
    // finger 0 in 32 bits, 18446744073709551615 is 2^64 - 1 and would become -1 as a signed
    // number, and 1e300 is beyond a float. The unfinished list is 44 characters long, so its error
    // is at column 45, where the text ends. The last text has 5001 brackets each way, so depth is
    // its only fault.
    const Case cases[] = {
        {R"({"frame": 1})", "s.json: expected a JSON list of input events"},
        {R"([5])", "s.json: event 0: expected an object"},
        {R"([{"frame": 0, "type": "down", "x": 1, "y": 1}])", "s.json: event 0 field \"frame\": expected a frame number from 1"},
        {R"([{"frame": 1, "type": 1}])", "s.json: event 0 field \"type\": expected down, drag, up, tap or key"},
        {R"([{"frame": 1, "type": "key", "key": 3}])", "s.json: event 0 field \"key\": expected back, space, return, f11 or quit"},
        {R"([{"frame": 1, "type": "tap", "node": 5}])", "s.json: event 0 field \"node\": expected a node path"},
        {R"([{"frame": 1, "type": "tap", "node": "A", "dx": "far"}])",
         "s.json: event 0 field \"dx\": expected a number of reference units"},
        {R"([{"frame": 1, "type": "down", "x": 1}])",
         "s.json: event 0 field \"y\": expected a number of reference units (or a \"node\")"},
        {R"([{"frame": 1, "type": "down", "x": 1e300, "y": 1}])",
         "s.json: event 0 field \"x\": expected a number of reference units (or a \"node\")"},
        {R"([{"frame": 1, "type": "down", "x": 1, "y": 1, "pointer": -1}])",
         "s.json: event 0 field \"pointer\": expected a finger number from 0 to 15"},
        {R"([{"frame": 1, "type": "down", "x": 1, "y": 1, "pointer": 4294967296}])",
         "s.json: event 0 field \"pointer\": expected a finger number from 0 to 15"},
        {R"([{"frame": 18446744073709551615, "type": "up", "x": 1, "y": 1}])",
         "s.json: event 0 field \"frame\": expected a frame number from 1"},
        {R"([{"frame": 1.5, "type": "up", "x": 1, "y": 1}])", "s.json: event 0 field \"frame\": expected a frame number from 1"},
        {R"([{"frame": 1, "type": "up", "x": 1, "y": [1]}])",
         "s.json: event 0 field \"y\": expected a number of reference units (or a \"node\")"},
        {R"([{"frame": 1, "type": "key", "key": "back"},)", "s.json: syntax error: parse error at line 1, column 45"},
        {"[" + std::string(5000, '[') + std::string(5001, ']'), "s.json: nested deeper than 256 levels at byte 256"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.LoadText(c.text, "s.json", error)) << c.text;
        // Only the start is compared, which leaves room for further detail after the expected
        // text, such as a parser's own explanation.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Reading /dev/zero never reaches an end, so the kind of file has to be checked before its content
// is read; otherwise the test would hang instead of failing.
TEST(InputScriptFile, ADeviceOrAMissingFileIsRefusedWithoutReadingForever) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.LoadFile("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: not a regular file");
    EXPECT_FALSE(script.LoadFile("/nonexistent/script.json", error));
    EXPECT_EQ(error, "/nonexistent/script.json: cannot read the file");
}

}  // namespace
}  // namespace hm
