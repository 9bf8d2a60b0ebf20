// The HUD's feedback curves and labels, which only change what is drawn: the gold that counts
// up with its line, the catch's badge and flash, the stars' burst.
#include <gtest/gtest.h>

#include "hud/catch_alert.hpp"
#include "hud/count_up_text.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_burst.hpp"

namespace hm {
namespace {

TEST(CountedText, TheLastNumberCountsWithTheFraction) {
    struct Case {
        const char* text;
        float fraction;
        const char* shown;
    };
    // The product of number and fraction is cut towards zero: 3 at 0.99 is 2.97 and shows 2, and
    // -1 at 0.5 shows a plain 0 with no minus sign. A fraction above 1 counts as 1, text around
    // the number is kept, and text without a number comes back unchanged, as does a number too
    // large for a 32-bit int.
    for (Case c : {Case{"+ 12", 0.5f, "+ 6"}, Case{"+ 12", 0, "+ 0"}, Case{"+ 12", 1, "+ 12"}, Case{"+ 12", 2, "+ 12"},
                   Case{"+ 3", 0.99f, "+ 2"}, Case{"+ -4", 0.5f, "+ -2"}, Case{"+ -1", 0.5f, "+ 0"},
                   Case{"GOLD", 0.5f, "GOLD"}, Case{"", 0.5f, ""}, Case{"x 40 gold", 0.25f, "x 10 gold"},
                   Case{"+ 12345678901", 0.5f, "+ 12345678901"}})
        EXPECT_EQ(CountedText(c.text, c.fraction), c.shown) << c.text << " at " << c.fraction;
}

TEST(CatchAlertCurves, TheBadgePopsPastItsSizeSettlesAndGoesTheFlashPulsesTwice) {
    // With these arguments the badge is back at scale 1 by 0.25, and the last sample, 2.0, lies
    // beyond 0.25 + 1.6 = 1.85.
    EXPECT_EQ(AlertBadgeScale(0, 0.25f, 1.6f), 0);
    EXPECT_GT(AlertBadgeScale(0.15f, 0.25f, 1.6f), 1.2f) << "it overshoots";
    EXPECT_FLOAT_EQ(AlertBadgeScale(0.25f, 0.25f, 1.6f), 1);
    EXPECT_FLOAT_EQ(AlertBadgeScale(1.0f, 0.25f, 1.6f), 1);
    EXPECT_EQ(AlertBadgeScale(2.0f, 0.25f, 1.6f), 0) << "gone after the hold";
    // Two pulses share the 0.9 duration, 0.45 each, so the samples at 0.225 and 0.675 fall in the
    // middle of each pulse and 0.45 on the boundary between them.
    EXPECT_EQ(AlertFlashAlpha(0, 0.9f, 0.85f), 0);
    EXPECT_NEAR(AlertFlashAlpha(0.225f, 0.9f, 0.85f), 0.85f, 1e-4f) << "the first pulse at its brightest";
    EXPECT_NEAR(AlertFlashAlpha(0.45f, 0.9f, 0.85f), 0, 1e-4f) << "dark between the pulses";
    EXPECT_LT(AlertFlashAlpha(0.675f, 0.9f, 0.85f), 0.85f) << "the second is fainter";
    EXPECT_GT(AlertFlashAlpha(0.675f, 0.9f, 0.85f), 0.3f);
    EXPECT_EQ(AlertFlashAlpha(1.0f, 0.9f, 0.85f), 0);
}

class FeedbackScene : public ::testing::Test {
protected:
    // Wraps the node list in a scene document and activates it. ASSERT macros need a void
    // function, so a failed load is reported here with its error and returns null, which the tests
    // stop on with ASSERT_TRUE.
    Scene* Load(const std::string& nodes) {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [)" + nodes + "]}", "feedback.json");
        EXPECT_TRUE(load.scene) << load.error;
        return scene_ = load.scene ? SceneManager::Activate(std::move(load.scene)) : nullptr;
    }
    // Runs before the fixture's members are destroyed, so the scene is shut down while engine_
    // still exists.
    void TearDown() override { SceneManager::Shutdown(); }
    Engine engine_;
    // A plain pointer to the active scene; ownership was moved into SceneManager.
    Scene* scene_ = nullptr;
};

TEST_F(FeedbackScene, TheGoldCountsUpWhileItsLineGrowsAndEndsOnTheWrittenText) {
    ASSERT_TRUE(Load(R"({"name": "Gold", "scale": [0, 0, 0], "children": [{"name": "Value", "components": [
        {"component": "RectTransform"}, {"component": "Text", "text": "+ 0"},
        {"component": "CountUpText", "holder": "Gold"}]}]})"));
    Node& gold = *scene_->Find("Gold");
    ui::Text& value = *scene_->Find("Gold/Value")->GetComponent<ui::Text>();
    engine_.Frame(1.0f / 60);
    value.text = "+ 20";  // the win settles it while the line is still hidden
    engine_.Frame(1.0f / 60);
    EXPECT_EQ(value.text, "+ 20") << "untouched before the reveal";
    // The holder's scale serves as the fraction: half of 20 shows as 10.
    gold.SetLocalScale({0.5f, 0.5f, 0.5f});
    engine_.Frame(1.0f / 60);
    EXPECT_EQ(value.text, "+ 10");
    // The label itself now reads "+ 10", so reaching "+ 20" requires the written text to have been
    // remembered apart from the shown one.
    gold.SetLocalScale({1, 1, 1});
    engine_.Frame(1.0f / 60);
    EXPECT_EQ(value.text, "+ 20") << "exactly what was written";
}

TEST_F(FeedbackScene, AStarBurstsOnceAsItStartsToGrowAndItsSparksEndHidden) {
    ASSERT_TRUE(Load(R"({"name": "Star", "scale": [0, 0, 0], "children": [{"name": "Burst", "components": [
        {"component": "RectTransform"}, {"component": "UiBurst", "lifetime": 0.5}], "children": [
        {"name": "Flash", "components": [{"component": "RectTransform"}, {"component": "Image", "color": [1, 1, 1, 0.8]}]},
        {"name": "Spark", "components": [{"component": "RectTransform", "anchoredPosition": [100, 0]},
                                         {"component": "Image"}]}]}]})"));
    Node& star = *scene_->Find("Star");
    UiBurst& burst = *scene_->Find("Star/Burst")->GetComponent<UiBurst>();
    Node& spark = *scene_->Find("Star/Burst/Spark");
    engine_.Frame(1.0f / 60);
    EXPECT_FALSE(burst.playing());
    EXPECT_EQ(spark.localScale().x, 0) << "hidden until the star pops";
    star.SetLocalScale({0.1f, 0.1f, 0.1f});
    // One fifth of the 0.5 lifetime, so the spark is caught between the centre and its authored x
    // of 100.
    engine_.Frame(0.1f);
    EXPECT_TRUE(burst.playing());
    const float x = spark.GetComponent<RectTransform>()->anchoredPosition().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 100) << "on its way out";
    // Ten frames of 0.1 add a full second, well past the 0.5 lifetime.
    for (int i = 0; i < 10; ++i) engine_.Frame(0.1f);
    EXPECT_FALSE(burst.playing());
    EXPECT_EQ(spark.localScale().x, 0);
    EXPECT_EQ(scene_->Find("Star/Burst/Flash")->GetComponent<ui::Image>()->color.a, 0);
    // The star grows on from 0.1 without returning to 0, so this must not start a second burst.
    star.SetLocalScale({1, 1, 1});
    engine_.Frame(0.1f);
    EXPECT_FALSE(burst.playing()) << "once per pop";
}

}  // namespace
}  // namespace hm
