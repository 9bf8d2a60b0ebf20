// The UI updaters: each pushes one kind of variable into one kind of widget on Raise (see
// UIPropertyUpdater for when that happens).
#pragma once

#include <string>

#include "kit/bool_variable.hpp"
#include "kit/number_variables.hpp"
#include "kit/sprite_variable.hpp"
#include "kit/string_variable.hpp"
#include "kit/ui_property_updater.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace hm {

// The button is interactable exactly when `targetBool` is true.
class UpdateButtonInteractability : public UIPropertyUpdater {
    HM_COMPONENT(UpdateButtonInteractability)
public:
    Ref<BoolVariable> targetBool;
    Ref<ui::Button> targetButton;

    void Fields(FieldVisitor& f) override {
        UIPropertyUpdater::Fields(f);
        f("targetBool", targetBool);
        f("targetButton", targetButton);
    }
    void Raise() override;
};

// The image shows `spriteVariable`'s sprite.
class UpdateImage : public UIPropertyUpdater {
    HM_COMPONENT(UpdateImage)
public:
    Ref<SpriteVariable> spriteVariable;
    Ref<ui::Image> targetImage;

    void Fields(FieldVisitor& f) override {
        UIPropertyUpdater::Fields(f);
        f("spriteVariable", spriteVariable);
        f("targetImage", targetImage);
    }
    void Raise() override;
};

// The slider's value becomes the variable's (an integer converted to float), through the
// slider's own clamp and change actions.
class UpdateSlider : public UIPropertyUpdater {
    HM_COMPONENT(UpdateSlider)
public:
    Ref<NumberVariable> targetVariable;
    Ref<ui::Slider> targetSlider;

    void Fields(FieldVisitor& f) override {
        UIPropertyUpdater::Fields(f);
        f("targetVariable", targetVariable);
        f("targetSlider", targetSlider);
    }
    void Raise() override;
};

// The label shows `targetString`'s text.
class UpdateText : public UIPropertyUpdater {
    HM_COMPONENT(UpdateText)
public:
    Ref<StringVariable> targetString;
    Ref<ui::Text> targetText;

    void Fields(FieldVisitor& f) override {
        UIPropertyUpdater::Fields(f);
        f("targetString", targetString);
        f("targetText", targetText);
    }
    void Raise() override;
    // Shows `text` instead of the variable's.
    void Raise(const std::string& text);
};

// The toggle is on exactly when `boolVariable` is true (its change actions run on a change).
class UpdateToggle : public UIPropertyUpdater {
    HM_COMPONENT(UpdateToggle)
public:
    Ref<BoolVariable> boolVariable;
    Ref<ui::Toggle> targetToggle;

    void Fields(FieldVisitor& f) override {
        UIPropertyUpdater::Fields(f);
        f("boolVariable", boolVariable);
        f("targetToggle", targetToggle);
    }
    void Raise() override;
};

}  // namespace hm
