/*
 * Copies a variable's current value into a UI widget when an updater's Raise runs, and registers
 * Raise and Response by name so wired events can call them. A missing variable or widget makes
 * Raise do nothing, so the widget keeps what it last showed.
 */
#include "kit/ui_updaters.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(UpdateButtonInteractability)
HM_REGISTER_COMPONENT(UpdateImage)
HM_REGISTER_COMPONENT(UpdateSlider)
HM_REGISTER_COMPONENT(UpdateText)
HM_REGISTER_COMPONENT(UpdateToggle)

namespace {

// Raise (no argument) and Response for wiring; UpdateText's Raise also takes a text.
template <class T>
bool RegisterUpdaterMethods() {
    MethodRegistry::Register(T::kTypeName, "Response", [](Component& c, const MethodArgument&) {
        static_cast<T&>(c).Response();
    });
    // Only UpdateText has an overload taking a string, so the branch must be dropped at compile
    // time for the other types. They ignore a text argument and push their variable.
    return MethodRegistry::Register(T::kTypeName, "Raise", [](Component& c, const MethodArgument& argument) {
        if constexpr (std::is_same_v<T, UpdateText>) {
            if (const auto* text = std::get_if<std::string>(&argument)) return static_cast<T&>(c).Raise(*text);
        }
        static_cast<T&>(c).Raise();
    });
}

[[maybe_unused]] const bool kUpdaterMethods = RegisterUpdaterMethods<UpdateButtonInteractability>() &&
                                              RegisterUpdaterMethods<UpdateImage>() &&
                                              RegisterUpdaterMethods<UpdateSlider>() &&
                                              RegisterUpdaterMethods<UpdateText>() &&
                                              RegisterUpdaterMethods<UpdateToggle>();

}  // namespace

void UpdateButtonInteractability::Raise() {
    if (targetBool && targetButton) targetButton->interactable = targetBool->value;
}

void UpdateImage::Raise() {
    if (spriteVariable && targetImage) targetImage->sprite = spriteVariable->value;
}

void UpdateSlider::Raise() {
    if (!targetSlider) return;
    // An empty reference fails both casts, so the slider keeps its value, as it does for any other
    // kind of number.
    if (const auto* f = dynamic_cast<const FloatVariable*>(targetVariable.Get())) {
        targetSlider->SetValue(f->value);
    } else if (const auto* i = dynamic_cast<const IntVariable*>(targetVariable.Get())) {
        targetSlider->SetValue(static_cast<float>(i->value));
    }
}

void UpdateText::Raise() {
    if (targetString && targetText) targetText->text = targetString->value;
}

// The variable is left untouched, so the next Raise without an argument replaces this text with
// the variable's.
void UpdateText::Raise(const std::string& text) {
    if (targetText) targetText->text = text;
}

void UpdateToggle::Raise() {
    if (boolVariable && targetToggle) targetToggle->SetIsOn(boolVariable->value);
}

}  // namespace hm
