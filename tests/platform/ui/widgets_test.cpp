// The controls as a player uses them: buttons click while interactable; sliders, toggles and
// drop-downs report a change only when their value really changes.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_test_support.hpp"

namespace hm {
namespace {

using test::PointerProbe;

// On a 400 × 200 screen: a button in the bottom-left corner (0..100, 0..40); a slider over
// 100..300 × 100..120 with a fill and a handle; a toggle with a check mark at the top left;
// a drop-down at the top right whose template holds one item.
constexpr const char* kScene = R"({"name": "Controls", "nodes": [
  {"name": "Listener", "components": [{"component": "PointerProbe"}]},
  {"name": "Canvas", "components": [{"component": "Canvas"}, {"component": "RectTransform"}], "children": [
    {"name": "Button", "components": [
       {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 40]},
       {"component": "Image"},
       {"component": "Button", "onClick": {"entries": [
          {"target": "Listener", "component": "PointerProbe", "method": "OnValue", "argument": "7"}]}}],
     "children": [{"name": "Label", "components": [{"component": "RectTransform"}, {"component": "Text", "text": "Play"}]}]},
    {"name": "Slider", "components": [
       {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 20]},
       {"component": "Image"},
       {"component": "Slider", "fillRect": "Canvas/Slider/Fill Area/Fill", "handleRect": "Canvas/Slider/Handle Area/Handle",
        "minValue": 0, "maxValue": 1, "value": 0.25,
        "onValueChanged": {"entries": [{"target": "Listener", "component": "PointerProbe", "method": "OnValue"}]}}],
     "children": [
       {"name": "Fill Area", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [{"name": "Fill", "components": [{"component": "RectTransform", "sizeDelta": [0, 0]}, {"component": "Image"}]}]},
       {"name": "Handle Area", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [{"name": "Handle", "components": [{"component": "RectTransform", "sizeDelta": [20, 0]}, {"component": "Image"}]}]}]},
    {"name": "Toggle", "components": [
       {"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [40, 40]},
       {"component": "Image"},
       {"component": "Toggle", "isOn": false, "graphic": "Canvas/Toggle/Check",
        "onValueChanged": {"entries": [{"target": "Listener", "component": "PointerProbe", "method": "OnFlag"}]}}],
     "children": [{"name": "Check", "components": [{"component": "RectTransform", "sizeDelta": [20, 20]}, {"component": "Image"}]}]},
    {"name": "Dropdown", "components": [
       {"component": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 30]},
       {"component": "Image"},
       {"component": "Dropdown", "template": "Canvas/Dropdown/Template", "captionText": "Canvas/Dropdown/Caption",
        "options": [{"text": "Off"}, {"text": "On"}], "value": 0,
        "onValueChanged": {"entries": [{"target": "Listener", "component": "PointerProbe", "method": "OnIndex"}]}}],
     "children": [
       {"name": "Caption", "components": [{"component": "RectTransform"}, {"component": "Text"}]},
       {"name": "Template", "active": false, "components": [
          {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 60]},
          {"component": "Image"}],
        "children": [{"name": "Item", "components": [
          {"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 30]},
          {"component": "Image"}, {"component": "Toggle"}],
          "children": [{"name": "Item Label", "components": [{"component": "RectTransform"}, {"component": "Text"}]}]}]}]}]}]})";

// The test framework builds a new fixture for each test, so every test starts from a freshly
// loaded scene with the listener's counters at their initial values. A test may change controls
// freely without affecting the next one.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        // This check sits in SetUp because a fatal assertion cannot be used in a constructor. When
        // it fails, the test body is skipped and the load error is printed, so the tests can use
        // the scene without checking it again.
        ASSERT_NE(ui.scene, nullptr) << ui.error;
        listener = ui.Get<PointerProbe>("Listener");
    }
    test::UiScene ui{kScene};
    // Owned by the scene. The wired actions of all four controls end in its OnValue, directly or
    // through OnIndex and OnFlag, so valueCalls is one shared count.
    PointerProbe* listener = nullptr;
};

TEST_F(Controls, AButtonClickCallsItsActionsThenItsCodeHandlersOnlyWhileInteractable) {
    auto* button = ui.Get<ui::Button>("Canvas/Button");
    int codeCalls = 0;
    button->clicked.Add([&] {
        // codeCalls is raised after this check, so on the first click it is still 0 and valueCalls
        // must already be 1. With the order of action and handler reversed, valueCalls would be 0
        // here.
        EXPECT_EQ(listener->valueCalls, codeCalls + 1) << "the wired action runs first";
        ++codeCalls;
    });
    ui.Tap(50, 20);  // on its label: the press goes up to the button
    EXPECT_EQ(listener->valueCalls, 1);
    EXPECT_EQ(listener->lastValue, 7) << "the wired argument";
    EXPECT_EQ(codeCalls, 1);

    auto* image = ui.Get<ui::Image>("Canvas/Button");
    // The tint shows in drawColor alone. The color field keeps the authored value, which is why it
    // can serve as the reference for the dimmed state below.
    EXPECT_EQ(image->drawColor(), image->color);
    button->interactable = false;
    ui.Tap(50, 20);
    EXPECT_EQ(codeCalls, 1);
    EXPECT_LT(image->drawColor().a, image->color.a) << "a button that cannot be used looks it";
    button->interactable = true;
    // A click needs both the press and the release on the button. The button ends at x = 100, so
    // letting go at 150 cancels it, even though the button is interactable again.
    ui.Down(50, 20);
    ui.Up(150, 20);  // released off the button
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(Controls, ASliderFollowsThePointerAndReportsOnlyChanges) {
    auto* slider = ui.Get<ui::Slider>("Canvas/Slider");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The value 0.25 from the JSON is applied without a call, so the counts below start from zero.
    EXPECT_EQ(listener->valueCalls, 0) << "loading does not report";
    // The slider spans 100..300, so x = 200 gives (200 - 100) / 200 = 0.5. The press alone sets
    // the value, with no drag needed.
    ui.Down(200, 110);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(listener->valueCalls, 1);
    EXPECT_FLOAT_EQ(listener->lastValue, 0.5f) << "the slider's value is the argument";
    ui.Move(200, 150);  // up, not along: the same value
    EXPECT_EQ(listener->valueCalls, 1);
    // The press ties the pointer to the slider, so y no longer matters, even above the 200 pixel
    // screen. x = 250 gives 150 / 200 = 0.75.
    ui.Move(250, 300);  // dragged off the slider, still followed
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    ui.Move(900, 110);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped to the range";
    // x = 950 clamps to 1 just as 900 did, so neither this move nor the release reports. The three
    // calls are for 0.5, 0.75 and 1.
    ui.Move(950, 110);
    ui.Up(950, 110);
    EXPECT_EQ(listener->valueCalls, 3);

    auto corners = ui.Get<RectTransform>("Canvas/Slider/Fill Area/Fill")->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 300, 1e-3f) << "a full slider's fill reaches its end";
    slider->SetValue(0.5f);
    // No frame has run since SetValue, so the fill must have been resized within that call. At 0.5
    // it covers 100..200.
    corners = ui.Get<RectTransform>("Canvas/Slider/Fill Area/Fill")->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 100, 1e-3f);
    EXPECT_NEAR(corners[2].x, 200, 1e-3f);
    auto handle = ui.Get<RectTransform>("Canvas/Slider/Handle Area/Handle")->GetWorldCorners();
    // The handle is 20 wide, so its edges lie on both sides of the value. The midpoint is what
    // marks it: 100 + 0.5 * 200 = 200.
    EXPECT_NEAR((handle[0].x + handle[2].x) / 2, 200, 1e-3f) << "the handle sits at the value";
    EXPECT_EQ(listener->valueCalls, 4);
    // Two ways to stay silent: setting the value already held, and changing it to 0.1 through the
    // call that skips the listeners.
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(listener->valueCalls, 4);
}

TEST_F(Controls, SliderValuesAreClampedAndRounded) {
    auto* slider = ui.Get<ui::Slider>("Canvas/Slider");
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    struct Case {
        float set, expected;
    };
    // The order matters for the last case. NaN follows 99, when the slider already holds 5, so
    // moving it elsewhere in the list could change what to expect. The comparison would also fail
    // if NaN itself were stored, since NaN equals nothing.
    for (Case c : {Case{2.4f, 2}, Case{2.6f, 3}, Case{-10, 1}, Case{99, 5}, Case{std::nanf(""), 5}}) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    }
    // (5 - 1) / (5 - 1) = 1: the share is measured from minValue, not from zero.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    slider->interactable = false;
    // x = 100 is the left end, which would set the value to 1 if the slider still took the
    // pointer.
    ui.Down(100, 110);
    EXPECT_FLOAT_EQ(slider->value(), 5) << "not interactable: the pointer does not move it";
}

TEST_F(Controls, AToggleFlipsOnAClickShowsItsMarkAndReportsChanges) {
    auto* toggle = ui.Get<ui::Toggle>("Canvas/Toggle");
    auto* check = ui.Get<ui::Image>("Canvas/Toggle/Check");
    EXPECT_FALSE(toggle->isOn());
    // The mark is hidden by disabling its Image. Its node stays active, so it can still be found
    // by path.
    EXPECT_FALSE(check->enabled());
    // The toggle covers 0..40 by 160..200 and its mark the middle 20 by 20. This tap meets a
    // hidden mark and the later one a visible mark, and both must reach the toggle.
    ui.Tap(20, 180);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    // OnFlag stores true as 1 and false as 0.
    EXPECT_EQ(listener->lastValue, 1);
    toggle->SetIsOn(true);
    EXPECT_EQ(listener->valueCalls, 1) << "no change, no call";
    ui.Tap(20, 180);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(listener->valueCalls, 2);
    EXPECT_EQ(listener->lastValue, 0);
}

TEST_F(Controls, ADropdownOpensItsListAndAChoiceSetsTheValue) {
    auto* dropdown = ui.Get<ui::Dropdown>("Canvas/Dropdown");
    auto* caption = ui.Get<ui::Text>("Canvas/Dropdown/Caption");
    EXPECT_EQ(caption->text, "Off");
    // The drop-down covers 300..400 by 170..200, so this is its centre.
    ui.Tap(350, 185);
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->items().size(), 2u);
    Node* second = dropdown->items()[1].Get();
    EXPECT_EQ(second->GetComponentInChildren<ui::Text>()->text, "On");
    EXPECT_TRUE(dropdown->items()[0]->GetComponent<ui::Toggle>()->isOn()) << "the current choice is marked";
    // The list hangs below the drop-down (170..200): items at 140..170 and 110..140.
    ui.Tap(350, 125);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text, "On");
    // The single call comes from the choice. Opening the list and marking its current item did not
    // reach the listener.
    EXPECT_EQ(listener->valueCalls, 1);
    EXPECT_EQ(listener->lastValue, 1);
    EXPECT_FALSE(dropdown->IsExpanded());
    // The list counts as closed at once, but its node may last until a frame has run, so one is
    // stepped before looking for it.
    ui.engine.Frame(1.0f / 60);
    EXPECT_EQ(ui.Find("Canvas/Dropdown/Dropdown List"), nullptr) << "the list is gone";

    ui.Tap(350, 185);
    ui.Tap(350, 125);  // the current choice again
    EXPECT_EQ(listener->valueCalls, 1) << "choosing the same value reports nothing";

    ui.Tap(350, 185);
    // Makes sure the list was really open, or the check for a closed one below would prove
    // nothing.
    ASSERT_TRUE(dropdown->IsExpanded());
    auto* button = ui.Get<ui::Button>("Canvas/Button");
    int clicks = 0;
    button->clicked.Add([&] { ++clicks; });
    ui.Tap(50, 20);  // outside the list: closes it, and the button below does not get the click
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Controls, AnOpenListClosesWhenItsDropdownIsHidden) {
    auto* dropdown = ui.Get<ui::Dropdown>("Canvas/Dropdown");
    ui.Tap(350, 185);
    ASSERT_TRUE(dropdown->IsExpanded());
    dropdown->node().SetActive(false);
    // Hiding the node closes the list within the call, before any frame.
    EXPECT_FALSE(dropdown->IsExpanded());
    ui.engine.Frame(1.0f / 60);
    // The blocker sits under the canvas, not under the drop-down, so hiding the drop-down does not
    // hide it. It has to be removed on its own, or it would go on covering the other controls.
    EXPECT_EQ(ui.Find("Canvas/Blocker"), nullptr) << "the blocker does not stay behind to eat presses";
}

TEST_F(Controls, ADropdownValueIsKeptInsideItsOptions) {
    auto* dropdown = ui.Get<ui::Dropdown>("Canvas/Dropdown");
    // With two options the valid values are 0 and 1, so 5 becomes 1 and -3 becomes 0. Each is a
    // real change from the value before, which makes two calls.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->value(), 1);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(listener->valueCalls, 2);
    dropdown->ClearOptions();
    EXPECT_EQ(ui.Get<ui::Text>("Canvas/Dropdown/Caption")->text, "");
    dropdown->AddOptions({"Low", "High"});
    // The value was 0 before the options were cleared, and the caption takes up the first new
    // option without a call to SetValue.
    EXPECT_EQ(ui.Get<ui::Text>("Canvas/Dropdown/Caption")->text, "Low");
}

// The loader is called directly, because UiScene would also activate the scene. A wrong method
// name must stop the load as a whole instead of surfacing when the slider is first moved, and the
// error must name the method so the entry can be found.
TEST(ControlsFile, AnUnknownMethodInAControlsActionsRefusesTheScene) {
    test::ScreenSize screen(400, 200);
    LogCapture log;
    auto result = LoadSceneText(R"({"name": "Bad", "nodes": [
      {"name": "Listener", "components": [{"component": "PointerProbe"}]},
      {"name": "Canvas", "components": [{"component": "Canvas"}], "children": [
        {"name": "Slider", "components": [{"component": "RectTransform"}, {"component": "Slider",
          "onValueChanged": {"entries": [{"target": "Listener", "component": "PointerProbe", "method": "NoSuch"}]}}]}]}]})",
                                "bad.json");
    EXPECT_EQ(result.scene, nullptr);
    EXPECT_NE(result.error.find("NoSuch"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace hm
