// EnemyFieldOfView: an enemy's perception filter. It reads the first target of each search of
// the enemy's view cone — the player, or a part of some enemy's ragdoll — and calls the
// matching handler; it grows the view radius while the enemy searches, and turns the shown
// cone with the enemy's head. A settings asset of which every enemy holds a private copy.
#pragma once

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/node.hpp"

namespace hm {

class FieldOfView;

class EnemyFieldOfView : public Asset {
    HM_ASSET(EnemyFieldOfView)
public:
    using DetectedCallback = Delegate<Node*>;

    LayerMask PlayerMask = 0;          // a first target on these layers is the player
    LayerMask RagdollMask = 0;         // a first target on these layers is part of a ragdoll
    float TrackingViewRadius = 0;      // the view radius approached while searching
    float changeViewRadiusSpeed = 0;   // the rate of that approach, a second
    Ref<FieldOfView> fov;              // the enemy's view cone
    Ref<Node> visualisation;           // the node that shows the cone
    DetectedCallback PlayerDetectedCallback;  // with the player's node
    DetectedCallback EnemyDetectedCallback;   // with the seen ragdoll's owner (the node with its animator)

    void Fields(FieldVisitor& f) override;

    void Init(FieldOfView* cone, Node* shown);
    // The handler of the cone's search results: looks at the first target only.
    void TargetFound(const std::vector<Ref<Node>>& foundedTargets);
    // One step of the radius growth towards TrackingViewRadius.
    void ToTrackingViewRadius(float delta);
    // Gives the shown cone the head bone's local yaw, keeping its own pitch and roll.
    void FollowOnYAxis(const Node* headBone);
};

}  // namespace hm
