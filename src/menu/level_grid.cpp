/*
 * Makes a button for each level from a template and shows them one page at a time. Build keeps the
 * levels and the buttons in the given order, and PerPage turns a place in that order into a page.
 * The arrows, a drag and ShowPageOf all end in ShowPage, which alone changes page_ and sets which
 * buttons and arrows are active.
 */
#include "menu/level_grid.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace hm {

HM_REGISTER_COMPONENT(LevelGrid)

void LevelGrid::Fields(FieldVisitor& f) {
    f("environment", environment);
    f("buttonTemplate", buttonTemplate);
    f("columns", columns);
    f("rows", rows);
    f("cellSize", cellSize);
    f("firstCell", firstCell);
    f("previousPage", previousPage);
    f("nextPage", nextPage);
    f("pageLabel", pageLabel);
    f("pageDragDistance", pageDragDistance);
}

void LevelGrid::Awake() {
    const auto bind = [this](const Ref<Node>& arrow, void (LevelGrid::*turn)()) {
        // An arrow that is unset or has no button component is left unwired.
        if (auto* button = arrow ? arrow->GetComponent<ui::Button>() : nullptr)
            button->clicked.Add(this, [this, turn] { (this->*turn)(); });
    };
    bind(previousPage, &LevelGrid::OnPreviousPageClicked);
    bind(nextPage, &LevelGrid::OnNextPageClicked);
    ShowPage(page_);  // the menu may have built the grid and chosen its page already
}

int LevelGrid::PerPage() const {
    // PerPage is used as a divisor, so columns below 1 count as 1 and an empty one-page grid still
    // gives 1.
    const int perRow = columns > 0 ? columns : 1;
    if (rows <= 0) return std::max(1, static_cast<int>(levels_.size()));
    return perRow * rows;
}

int LevelGrid::pageCount() const {
    const int perPage = PerPage();
    // Rounds up: 10 levels at 9 a page give (10 + 8) / 9 = 2. An empty grid has one page, which
    // keeps ShowPage's clamp range valid.
    return std::max(1, (static_cast<int>(levels_.size()) + perPage - 1) / perPage);
}

std::vector<Ref<Node>> LevelGrid::Build(const std::vector<int>& levels, const Component& owner,
                                        const std::function<void(int)>& onClick) {
    std::vector<Ref<Node>> buttons;
    const Node* original = buttonTemplate.Get();
    if (!original) {
        if (!levels.empty()) Log::Warning("LevelGrid on " + node().Path() + ": no button template, no level buttons");
        return buttons;
    }
    // Must come before PerPage, which reads levels_ when rows is 0.
    levels_ = levels;
    const int perRow = columns > 0 ? columns : 1;
    const int perPage = PerPage();
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const int level = levels[k];
        Node* button = Instantiate(*original, scene(), &node());
        if (!button) continue;
        button->SetName("Level_" + std::to_string(level));
        // Places repeat on each page. With the default cells and 3 rows, k = 13 gives 13 % 9 = 4,
        // so row 1, column 1, at (0, 10), the same spot as k = 4.
        const int onPage = static_cast<int>(k) % perPage;
        const int row = onPage / perRow;
        const int column = onPage % perRow;
        if (auto* rect = button->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({firstCell.x + cellSize.x * column, firstCell.y - cellSize.y * row});
        if (Node* number = button->Find("Number"))
            if (auto* label = number->GetComponent<ui::Text>()) label->text = std::to_string(level);
        if (auto* clickable = button->GetComponent<ui::Button>())
            clickable->clicked.Add(&owner, [onClick, level] { onClick(level); });
        // The copy is switched on here; ShowPage below switches off those on other pages.
        button->SetActive(true);
        buttons.emplace_back(button);
    }
    buttons_ = buttons;
    ShowPage(page_);
    return buttons;
}

void LevelGrid::ShowPage(int wanted) {
    // Clamping lets callers ask for page_ + 1 or page_ - 1 without checking the ends.
    page_ = std::clamp(wanted, 0, pageCount() - 1);
    const int perPage = PerPage();
    for (std::size_t k = 0; k < buttons_.size(); ++k)
        if (Node* button = buttons_[k].Get()) button->SetActive(static_cast<int>(k) / perPage == page_);
    const bool paged = pageCount() > 1;
    if (Node* arrow = previousPage.Get()) arrow->SetActive(paged && page_ > 0);
    if (Node* arrow = nextPage.Get()) arrow->SetActive(paged && page_ < pageCount() - 1);
    if (ui::Text* label = pageLabel.Get())
        label->text = paged ? std::to_string(page_ + 1) + "/" + std::to_string(pageCount()) : "";
}

void LevelGrid::ShowPageOf(int level) {
    if (levels_.empty()) return;
    const auto at = std::find(levels_.begin(), levels_.end(), level);
    if (at != levels_.end()) return ShowPage(static_cast<int>(at - levels_.begin()) / PerPage());
    // Only the first level is compared, so the list is taken to be in ascending order.
    ShowPage(level < levels_.front() ? 0 : pageCount() - 1);
}

void LevelGrid::OnDrag(const ui::PointerEventData& event) {
    // The first drag of a press moves from the press itself: a new press may turn again.
    if (event.position - event.delta == event.pressPosition) turnedThisPress_ = false;
    if (turnedThisPress_) return;
    const Canvas* canvas = node().GetComponentInParent<Canvas>();
    const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
    // Measured from the press, not the last event, and in canvas units: at a scale of 2, the
    // default 80 units take 160 pixels.
    const float dx = (event.position.x - event.pressPosition.x) / pixelsPerUnit;
    if (std::fabs(dx) < pageDragDistance) return;
    // Set before turning, so a drag past the last page also uses up the press.
    turnedThisPress_ = true;
    ShowPage(dx < 0 ? page_ + 1 : page_ - 1);
}

}  // namespace hm
