// Slider: a value between minValue and maxValue set by pressing or dragging along it. Its
// change actions run only when the value really changes, with the new value as argument
// (a wired "OnMusicSliderChanged" receives it). The fill and handle rectangles follow.
#pragma once

#include "platform/assets/action_list.hpp"
#include "platform/core/delegate.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"

namespace hm {
class RectTransform;
}

namespace hm::ui {

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
    HM_COMPONENT(Slider)
public:
    // Stretched from the start to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    // Pinned at the value (its anchors are set); the pointer is measured in its parent's rectangle.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    ActionList onValueChanged;
    Delegate<float> valueChanged;

    void Fields(FieldVisitor& f) override;
    void Awake() override;

    float value() const { return value_; }
    // Clamps (and rounds, for whole numbers); calls the change actions when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override { FollowPointer(e); }
    void OnDrag(const PointerEventData& e) override { FollowPointer(e); }

private:
    float Constrain(float v) const;
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();

    float value_ = 0;
};

}  // namespace hm::ui
