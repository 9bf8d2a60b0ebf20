// Dropdown: a choice among a list of labelled options. The caption shows the chosen one; a
// click while interactable opens the list — a copy of `template` with one item (a Toggle and
// its label) per option, over everything else and over a full-screen blocker that closes it.
// Choosing an item sets the value; the change actions run only when the value changes, with
// the new index as argument.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/action_list.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"

namespace hm {
class RectTransform;
}

namespace hm::ui {

class Text;

struct DropdownOption {
    std::string text;
    void Fields(FieldVisitor& f) { f("text", text); }
};

class Dropdown : public Selectable, public IPointerClickHandler {
    HM_COMPONENT(Dropdown)
public:
    // An inactive rectangle holding one item: a node with a Toggle and a Text below it.
    Ref<RectTransform> template_;
    Ref<Text> captionText;
    std::vector<DropdownOption> options;
    ActionList onValueChanged;
    Delegate<int> valueChanged;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    // An open list closes with its drop-down.
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }
    void OnPointerClick(const PointerEventData&) override;

    int value() const { return value_; }
    // Brought into the options' range; calls the change actions when the value changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's item nodes, in option order (empty while closed).
    const std::vector<Ref<Node>>& items() const { return items_; }

private:
    int Constrain(int v) const;
    Node* MakeBlocker(Node& canvasNode, int order);

    int value_ = 0;
    Ref<Node> list_;
    Ref<Node> blocker_;
    std::vector<Ref<Node>> items_;
};

}  // namespace hm::ui
