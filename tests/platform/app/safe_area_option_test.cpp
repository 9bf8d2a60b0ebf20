// --safe-area L,T,R,B previews a phone's notch on the desktop: four whole pixel counts that
// leave some screen inside them; the screen's safe area is what the insets leave.
#include <gtest/gtest.h>

#include "platform/app/command_line.hpp"
#include "platform/core/screen.hpp"

namespace hm {
namespace {

TEST(SafeAreaOption, ReadsFourPixelInsets) {
    ParseResult parsed = ParseCommandLine({"--size", "1080x2400", "--safe-area", "0,90,0,90"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->safeAreaInsets, (SafeAreaInsets{0, 90, 0, 90}));
    EXPECT_EQ(ParseCommandLine({}).options->safeAreaInsets, SafeAreaInsets{}) << "the whole screen by default";
}

TEST(SafeAreaOption, RefusesWhatIsNotFourPixelCountsInsideTheScreen) {
    for (const char* bad : {"", "0,90,0", "0,90,0,90,1", "0,-1,0,0", "a,b,c,d", "0, 90,0,0", "0,90,0,90,", "270,0,270,0",
                            "0,480,0,480", "0,99999,0,0"}) {
        ParseResult parsed = ParseCommandLine({"--safe-area", bad});
        EXPECT_FALSE(parsed.options) << bad;
        EXPECT_NE(parsed.error.find("--safe-area"), std::string::npos) << bad;
    }
    EXPECT_FALSE(ParseCommandLine({"--safe-area"}).options) << "the value is missing";
}

TEST(ScreenSafeArea, IsTheScreenLessItsInsetsAndNeverEmpty) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeAreaInsets({0, 90, 0, 90});
    SafeArea area = Screen::safeArea();
    EXPECT_FLOAT_EQ(area.y, 90);
    EXPECT_FLOAT_EQ(area.height, 2220);
    EXPECT_FLOAT_EQ(area.width, 1080);
    Screen::SetSize(100, 100);  // a window shrunk below the insets
    Screen::SetSafeAreaInsets({80, 0, 80, 0});
    area = Screen::safeArea();
    EXPECT_GE(area.width, 1);
    EXPECT_LE(area.x + area.width, 100);
    Screen::SetSafeAreaInsets({});
    Screen::SetSize(540, 960);
    area = Screen::safeArea();
    EXPECT_FLOAT_EQ(area.width, 540);
    EXPECT_FLOAT_EQ(area.height, 960);
}

}  // namespace
}  // namespace hm
