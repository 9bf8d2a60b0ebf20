/*
 * Keeps the chosen index within the options, shows it in the caption and builds a new list from
 * the template at each opening. A click runs Show, which makes a blocker, a copy of the template
 * and one item per option. Choosing an item calls SetValue and then Hide, while a click on the
 * blocker calls Hide alone. list_ tells whether the list is open, so Show sets it and Hide resets
 * it.
 */
#include "platform/ui/dropdown.hpp"

#include <algorithm>

#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(Dropdown)

namespace {
// An open list is drawn over every ordinary canvas.
constexpr int kListSortingOrder = 30000;
}  // namespace

void Dropdown::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("disabledColor", disabledColor);
    f("template", template_);
    f("captionText", captionText);
    f("options", options);
    f("value", value_);
    f("onValueChanged", onValueChanged);
}

void Dropdown::Awake() {
    value_ = Constrain(value_);
    RefreshShownValue();
}

// std::clamp needs a lower bound no higher than the upper one, so an empty list is answered first
// with 0. With three options 7 becomes 2 and -1 becomes 0.
int Dropdown::Constrain(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Constrain(v);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    const int next = Constrain(v);
    // The comparison comes after clamping: with three options and a value of 2, SetValue(9)
    // changes nothing and calls no handler.
    if (next == value_) return;
    SetValueWithoutNotify(next);
    onValueChanged.Invoke(MethodArgument{value_});
    valueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// The options are public and may shrink without value_ following, so an index out of range gives
// an empty caption instead of a read past the end.
void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get())
        caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : std::string();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

Node* Dropdown::MakeBlocker(Node& canvasNode, int order) {
    Node* blocker = scene().CreateNode("Blocker", &canvasNode);
    auto* rt = blocker->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    auto* sorting = blocker->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = order;
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<Button>()->clicked.Add(this, [this] { Hide(); });
    return blocker;
}

void Dropdown::Show() {
    RectTransform* templ = template_.Get();
    Canvas* canvas = node().GetComponentInParent<Canvas>();
    if (IsExpanded() || !templ || !canvas) return;
    Toggle* itemToggle = templ->node().GetComponentInChildren<Toggle>(true);
    // The item is copied and then destroyed, so it must lie below the template's root; otherwise
    // the list itself would go with it. Checking before anything is made leaves nothing behind
    // when the list cannot open.
    if (!itemToggle || &itemToggle->node() == &templ->node()) {
        Log::Warning(node().Path() + ": the Dropdown template has no item with a Toggle; the list does not open");
        return;
    }
    const Canvas& root = canvas->rootCanvas();
    blocker_ = MakeBlocker(root.node(), kListSortingOrder - 1);

    Node* list = Instantiate(templ->node(), scene(), templ->node().parent());
    list->SetName("Dropdown List");
    auto* sorting = list->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = kListSortingOrder;
    list_ = list;

    // The clone's first Toggle is the copy of the template's item: the pattern for every
    // option, removed once they are made.
    Node* pattern = &list->GetComponentInChildren<Toggle>(true)->node();
    const auto* patternRect = pattern->GetComponent<RectTransform>();
    const float itemHeight = patternRect ? patternRect->rect().height : 0;
    // Items are stacked downwards from here: with a height of 20 and a first y of -10 they stand
    // at -10, -30 and -50.
    const Vector2 first = patternRect ? patternRect->anchoredPosition() : Vector2{};
    for (std::size_t i = 0; i < options.size(); ++i) {
        Node* item = Instantiate(*pattern, scene(), pattern->parent());
        item->SetName("Item " + std::to_string(i) + ": " + options[i].text);
        item->SetActive(true);
        if (auto* rt = item->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({first.x, first.y - itemHeight * static_cast<float>(i)});
        if (Text* label = item->GetComponentInChildren<Text>(true)) label->text = options[i].text;
        if (Toggle* toggle = item->GetComponentInChildren<Toggle>(true)) {
            // Set before the handler is attached and without notice, so marking the current option
            // neither picks it nor closes the list.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            const int index = static_cast<int>(i);
            // The toggle's new state is ignored: a click on the option already chosen changes no
            // value but must still close the list.
            toggle->valueChanged.Add(this, [this, index](bool) {
                SetValue(index);
                Hide();
            });
        }
        items_.emplace_back(item);
    }
    // Removed only after the loop, since every item is copied from it.
    scene().Destroy(pattern);
    list->SetActive(true);
}

void Dropdown::Hide() {
    // Each reference is tested by itself, so a call on a closed list destroys nothing and
    // OnDisable and OnDestroy can both make it.
    if (Node* list = list_.Get()) list->scene()->Destroy(list);
    if (Node* blocker = blocker_.Get()) blocker->scene()->Destroy(blocker);
    list_.Reset();
    blocker_.Reset();
    items_.clear();
}

}  // namespace hm::ui
