// LevelGrid: the buttons of an environment's level panel, made from the level list. The scene
// holds one inactive template button (with the children "Locked", "Stars" and "Number"); when
// the menu wakes, the grid gives every level that assets/scenes/index.json lists for its
// environment a copy of it, row by row, so adding a level to the list needs no code and no
// scene edit. Each copy's click loads its level through the menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"

namespace hm {

class LevelGrid : public Component {
    HM_COMPONENT(LevelGrid)
public:
    std::string environment;       // its name in the level list ("port", "forest")
    Ref<Node> buttonTemplate;      // an inactive level button below this node
    int columns = 3;
    Vector2 cellSize{150, 150};    // canvas units from one button's centre to the next
    Vector2 firstCell{-150, 160};  // the first button's anchored position

    void Fields(FieldVisitor& f) override;

    // One button per level, in the given order, named "Level_" + number, its "Number" label
    // showing the number; `onClick` runs with the level number. Empty without a template.
    std::vector<Ref<Node>> Build(const std::vector<int>& levels, const Component& owner,
                                 const std::function<void(int)>& onClick);
};

}  // namespace hm
