#include "player/player_positions.hpp"

#include <algorithm>
#include <limits>

#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"

namespace hm {

HM_REGISTER_COMPONENT(PlayerPositions)

void PlayerPositions::Start() {
    // Points the designer placed by hand win over the naming convention.
    if (CoverPoint && AimPoint) return;

    CoverPoint = node().FindChild(positionsNames.cover);
    AimPoint = node().FindChild(positionsNames.aim);
    if (positionsNames.waypoints.empty()) return;

    Waypoints.clear();
    CollectActiveSubtree(node().FindChild(positionsNames.waypoints), Waypoints);
}

void PlayerPositions::CollectActiveSubtree(Node* root, std::vector<Ref<Node>>& out) {
    if (!root || root->IsDestroyed() || !root->activeInHierarchy()) return;
    out.emplace_back(root);
    for (Node* child : root->children()) CollectActiveSubtree(child, out);
}

void PlayerPositions::DecreaseEnemyCount() {
    const int before = EnemyCount;
    // A count that can fall no further stays where it is rather than wrapping round.
    if (before == std::numeric_limits<int>::min()) return;
    EnemyCount = before - 1;
    if (before > 0 && EnemyCount <= 0) onPlayerCanPassPositions.Invoke();
}

int PlayerPositions::EnemiesLeft(const Scene& scene) {
    // Counts come from the level's file: a sum of huge ones stops at the ends of the range.
    long long total = 0;
    for (const PlayerPositions* position : scene.FindObjectsOfType<PlayerPositions>()) {
        total = std::clamp<long long>(total + position->EnemyCount, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
    }
    return static_cast<int>(total);
}

}  // namespace hm
