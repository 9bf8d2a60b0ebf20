// UI updaters: on each raise of their event (and once when enabled, if asked) they push a
// variable's value into their widget.
#include "kit/ui_updaters.hpp"

#include <gtest/gtest.h>

#include "kit/game_event.hpp"
#include "support/kit_scene.hpp"

namespace hm {
namespace {

class UiUpdaters : public test::KitSceneTest {};

TEST_F(UiUpdaters, ALabelFollowsItsStringOnEveryRaiseAndShowsItAtOnceWhenAsked) {
    GameEvent& changed = AddAsset<GameEvent>("changed");
    StringVariable& gold = AddAsset<StringVariable>("gold");
    // The value must be in place before Load, because "Shown" reads it while the scene is being
    // enabled.
    gold.value = "20";
    // The two labels share the event and the string and differ in raiseWhenEnabled. Both start as
    // "-", so a label that was not updated can be told from one that was.
    Load(R"({"nodes": [
      {"name": "Counter", "components": [{"component": "Probe"}]},
      {"name": "Shown", "components": [{"component": "Text", "text": "-"}, {"component": "UpdateText",
        "gameEvent": "@kit_test/changed.json", "raiseWhenEnabled": true, "targetString": "@kit_test/gold.json",
        "targetText": "Shown", "response": )" + test::AddOne("Counter") + R"(}]},
      {"name": "Waiting", "components": [{"component": "Text", "text": "-"}, {"component": "UpdateText",
        "gameEvent": "@kit_test/changed.json", "targetString": "@kit_test/gold.json", "targetText": "Waiting"}]}]})");
    EXPECT_EQ(At<ui::Text>("Shown").text, "20");
    EXPECT_EQ(At<ui::Text>("Waiting").text, "-");
    // Assigning the value notifies nobody. The labels change only with the raise that follows.
    gold.value = "35";
    changed.Raise();
    EXPECT_EQ(At<ui::Text>("Shown").text, "35");
    EXPECT_EQ(At<ui::Text>("Waiting").text, "35");
    // By now the updater of "Shown" has run twice, on enabling and on the raise, and its wired
    // response has still not added to the counter.
    EXPECT_EQ(Count("Counter"), 0) << "an updater's response list is not run";
    // Raise with a text puts that text into the label in place of the variable's "35".
    At<UpdateText>("Shown").Raise("sold out");
    EXPECT_EQ(At<ui::Text>("Shown").text, "sold out");
}

TEST_F(UiUpdaters, ButtonSliderToggleAndImageFollowTheirVariables) {
    GameEvent& changed = AddAsset<GameEvent>("changed");
    BoolVariable& open = AddAsset<BoolVariable>("open");
    IntVariable& volume = AddAsset<IntVariable>("volume");
    SpriteVariable& icon = AddAsset<SpriteVariable>("icon");
    // All widgets and updaters sit on one node, so every target field says "Ui" and its type
    // decides which widget it gets. The slider's maximum of 10 leaves room for the value 7. No
    // updater asks to run when enabled, so nothing is pushed before the first raise.
    Load(R"({"nodes": [{"name": "Ui", "components": [
      {"component": "Button"}, {"component": "Slider", "maxValue": 10}, {"component": "Toggle"}, {"component": "Image"},
      {"component": "UpdateButtonInteractability", "gameEvent": "@kit_test/changed.json",
       "targetBool": "@kit_test/open.json", "targetButton": "Ui"},
      {"component": "UpdateSlider", "gameEvent": "@kit_test/changed.json",
       "targetVariable": "@kit_test/volume.json", "targetSlider": "Ui"},
      {"component": "UpdateToggle", "gameEvent": "@kit_test/changed.json",
       "boolVariable": "@kit_test/open.json", "targetToggle": "Ui"},
      {"component": "UpdateImage", "gameEvent": "@kit_test/changed.json",
       "spriteVariable": "@kit_test/icon.json", "targetImage": "Ui"}]}]})");
    open.value = false;
    volume.value = 7;
    icon.value = "gold_coin";
    changed.Raise();
    EXPECT_FALSE(At<ui::Button>("Ui").interactable);
    EXPECT_FALSE(At<ui::Toggle>("Ui").isOn());
    // The slider holds floats, so the integer 7 arrives as 7.0f.
    EXPECT_EQ(At<ui::Slider>("Ui").value(), 7.0f);
    EXPECT_EQ(At<ui::Image>("Ui").sprite, "gold_coin");
    // The second pass turns the flag round. A button or toggle that merely kept its starting state
    // could pass one of the two passes but not both.
    open.value = true;
    changed.Raise();
    EXPECT_TRUE(At<ui::Button>("Ui").interactable);
    EXPECT_TRUE(At<ui::Toggle>("Ui").isOn());
}

TEST_F(UiUpdaters, ASliderTakesAFloatAsItIs) {
    AddAsset<FloatVariable>("volume").value = 0.25f;
    // There is no gameEvent here: an updater without an event still works through
    // raiseWhenEnabled.
    Load(R"({"nodes": [{"name": "Ui", "components": [{"component": "Slider"},
      {"component": "UpdateSlider", "raiseWhenEnabled": true, "targetVariable": "@kit_test/volume.json",
       "targetSlider": "Ui"}]}]})");
    // Rounding to a whole number would give 0. An exact comparison is fine because 0.25 has an
    // exact binary form.
    EXPECT_EQ(At<ui::Slider>("Ui").value(), 0.25f);
}

}  // namespace
}  // namespace hm
