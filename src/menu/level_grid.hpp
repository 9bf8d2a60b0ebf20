// LevelGrid: the buttons of an environment's level panel, made from the level list. The scene
// holds one inactive template button (with the children "Locked", "Stars" and "Number"); when
// the menu wakes, the grid gives every level that assets/scenes/index.json lists for its
// environment a copy of it, row by row, so adding a level to the list needs no code and no
// scene edit. Each copy's click loads its level through the menu.
//
// A grid with `rows` set shows its levels in pages of columns × rows: the other pages' buttons
// are inactive, so every shown button lies inside the panel however many levels the list
// holds. The page arrows, or a sideways drag across the panel, turn the pages; the menu opens
// the grid on the page of the next level to play.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/pointer_events.hpp"

namespace hm {

namespace ui {
class Text;
}

class LevelGrid : public Component, public ui::IDragHandler {
    HM_COMPONENT(LevelGrid)
public:
    std::string environment;       // its name in the level list ("port", "forest")
    Ref<Node> buttonTemplate;      // an inactive level button below this node
    int columns = 3;
    int rows = 0;                  // rows of a page; 0: one page holds every level
    Vector2 cellSize{150, 150};    // canvas units from one button's centre to the next
    Vector2 firstCell{-150, 160};  // the first button's anchored position on its page
    Ref<Node> previousPage, nextPage;  // the page arrows (buttons), hidden where no page is
    Ref<ui::Text> pageLabel;           // "2/3"
    float pageDragDistance = 80;       // canvas units of a sideways drag that turns a page

    void Fields(FieldVisitor& f) override;
    void Awake() override;

    // One button per level, in the given order, named "Level_" + number, its "Number" label
    // showing the number; `onClick` runs with the level number. Empty without a template.
    std::vector<Ref<Node>> Build(const std::vector<int>& levels, const Component& owner,
                                 const std::function<void(int)>& onClick);

    int pageCount() const;
    int page() const { return page_; }
    // Shows one page (clamped to the pages there are).
    void ShowPage(int page);
    // Shows the page that holds this level: the first page for a level before the grid's, the
    // last for one after it.
    void ShowPageOf(int level);
    void OnNextPageClicked() { ShowPage(page_ + 1); }
    void OnPreviousPageClicked() { ShowPage(page_ - 1); }

    // A sideways drag on the panel (or on a button of it) turns one page per press: to the
    // left for the next page, to the right for the previous one.
    void OnDrag(const ui::PointerEventData& event) override;

private:
    int PerPage() const;

    std::vector<Ref<Node>> buttons_;
    std::vector<int> levels_;
    int page_ = 0;
    bool turnedThisPress_ = false;  // a press turns one page, however far it drags
};

}  // namespace hm
