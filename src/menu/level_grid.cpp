/*
 * Clones the template button once per level under the grid's own node, then places, labels and
 * shows each copy and wires its click to the caller's callback. A level's cell comes from its
 * position in the list, not from its number. A copy that cannot be made leaves its cell empty and
 * adds no entry to the result.
 */
#include "menu/level_grid.hpp"

#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace hm {

HM_REGISTER_COMPONENT(LevelGrid)

void LevelGrid::Fields(FieldVisitor& f) {
    f("environment", environment);
    f("buttonTemplate", buttonTemplate);
    f("columns", columns);
    f("cellSize", cellSize);
    f("firstCell", firstCell);
}

std::vector<Ref<Node>> LevelGrid::Build(const std::vector<int>& levels, const Component& owner,
                                        const std::function<void(int)>& onClick) {
    std::vector<Ref<Node>> buttons;
    const Node* original = buttonTemplate.Get();
    if (!original) {
        if (!levels.empty()) Log::Warning("LevelGrid on " + node().Path() + ": no button template, no level buttons");
        return buttons;
    }
    // Zero columns would divide by zero below, so anything under 1 counts as one column.
    const int perRow = columns > 0 ? columns : 1;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const int level = levels[k];
        Node* button = Instantiate(*original, scene(), &node());
        if (!button) continue;
        button->SetName("Level_" + std::to_string(level));
        // With 3 columns and the default sizes, k = 4 lands in row 1, column 1, at x = -150 + 150
        // = 0 and y = 160 - 150 = 10.
        const int row = static_cast<int>(k) / perRow;
        const int column = static_cast<int>(k) % perRow;
        if (auto* rect = button->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({firstCell.x + cellSize.x * column, firstCell.y - cellSize.y * row});
        if (Node* number = button->Find("Number"))
            if (auto* label = number->GetComponent<ui::Text>()) label->text = std::to_string(level);
        // Captured by value, since the click comes long after Build's parameters are gone.
        if (auto* clickable = button->GetComponent<ui::Button>())
            clickable->clicked.Add(&owner, [onClick, level] { onClick(level); });
        button->SetActive(true);
        buttons.emplace_back(button);
    }
    return buttons;
}

}  // namespace hm
