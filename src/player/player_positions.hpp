// PlayerPositions: one stop of the player's route through a level. The character hides at
// its cover point, steps out to its aim point to shoot, and may move on once the enemies
// assigned to this position have all been hit; then it runs along the position's waypoints.
//
// At start the points are taken from the position's children ("CoverPoint", "AimPoint" and
// the "Waypoints" subtree) unless the designer assigned both points by hand.
//
// The odd spellings (`PisitionsDirection`) are fixed names of the game's files and wired calls:
// never correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <string>
#include <vector>

#include "level/game_enums.hpp"
#include "platform/core/component.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/node.hpp"

namespace hm {

class PlayerPositions : public Component {
    HM_COMPONENT(PlayerPositions)
public:
    // The names of the child nodes looked up at start.
    struct PlayerPositionsNames {
        std::string cover = "CoverPoint";
        std::string aim = "AimPoint";
        std::string waypoints = "Waypoints";

        void Fields(FieldVisitor& f) {
            f("cover", cover);
            f("aim", aim);
            f("waypoints", waypoints);
        }
    };
    // Raised once, when the last enemy of the position has been hit.
    using OnPlayerCanPassPositions = Delegate<>;

    int EnemyCount = 0;  // enemies still to be hit here before the player may move on
    PisitionsDirection direction = PisitionsDirection::Left;  // designer attribute only
    PlayerPositionsNames positionsNames;
    Ref<Node> CoverPoint;  // where the character stands in cover (position and rotation)
    Ref<Node> AimPoint;    // where it stands while aiming
    std::vector<Ref<Node>> Waypoints;  // the path to the next position, in order
    OnPlayerCanPassPositions onPlayerCanPassPositions;

    void Fields(FieldVisitor& f) override {
        f("EnemyCount", EnemyCount);
        f("direction", direction);
        f("positionsNames", positionsNames);
        f("CoverPoint", CoverPoint);
        f("AimPoint", AimPoint);
        f("Waypoints", Waypoints);
    }

    void Start() override;

    int GetEnemyCount() const { return EnemyCount; }
    // One enemy fewer; the drop that takes the count from above 0 to 0 or less raises
    // onPlayerCanPassPositions, later drops raise nothing.
    void DecreaseEnemyCount();
    // The enemies still to be hit over every position of the scene (what the HUD shows).
    static int EnemiesLeft(const Scene& scene);

private:
    // The active nodes of the subtree below `root`, depth first with the root first.
    static void CollectActiveSubtree(Node* root, std::vector<Ref<Node>>& out);
};

}  // namespace hm
