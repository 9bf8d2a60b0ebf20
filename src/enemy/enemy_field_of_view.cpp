/*
 * Sorts what the view cone finds into news for its owner. The cone's search results arrive in
 * TargetFound, which compares the first target's layer with two masks and calls at most one of two
 * callbacks. Init has to supply the cone and the shown node first, since the radius growth and the
 * yaw following do nothing without them.
 */
#include "enemy/enemy_field_of_view.hpp"

#include "enemy/field_of_view.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/math.hpp"

namespace hm {

HM_REGISTER_ASSET(EnemyFieldOfView)

void EnemyFieldOfView::Fields(FieldVisitor& f) {
    f("PlayerMask", PlayerMask);
    f("RagdollMask", RagdollMask);
    f("TrackingViewRadius", TrackingViewRadius);
    f("changeViewRadiusSpeed", changeViewRadiusSpeed);
    f("fov", fov);
    f("visualisation", visualisation);
}

void EnemyFieldOfView::Init(FieldOfView* cone, Node* shown) {
    fov = cone;
    visualisation = shown;
}

void EnemyFieldOfView::TargetFound(const std::vector<Ref<Node>>& foundedTargets) {
    if (foundedTargets.empty()) return;
    Node* first = foundedTargets.front().Get();
    if (!first) return;
    // A callback without subscribers is passed over, so once the player handler is removed, the
    // target is still tested against the ragdoll mask.
    if (PlayerDetectedCallback.HasSubscribers() && (PlayerMask & Layers::Bit(first->layer())) != 0) {
        PlayerDetectedCallback(first);
        return;
    }
    if (EnemyDetectedCallback.HasSubscribers() && (RagdollMask & Layers::Bit(first->layer())) != 0) {
        // The ragdoll's owner: the nearest node upwards that carries an animator.
        for (Node* n = first; n; n = n->parent()) {
            if (n->GetComponent<Animator>()) {
                EnemyDetectedCallback(n);
                return;
            }
        }
    }
}

void EnemyFieldOfView::ToTrackingViewRadius(float delta) {
    FieldOfView* cone = fov.Get();
    if (!cone) return;
    // Covers a share of the remaining gap, so growth slows near the end: from 10 towards 20 at
    // speed 2 and a step of 0.02, the share is 0.04 and the radius becomes 10.4.
    cone->viewRadius = Mathf::Lerp(cone->viewRadius, TrackingViewRadius, changeViewRadiusSpeed * delta);
}

void EnemyFieldOfView::FollowOnYAxis(const Node* headBone) {
    Node* shown = visualisation.Get();
    if (!shown || !headBone) return;
    Vector3 angles = shown->localEulerAngles();
    angles.y = headBone->localEulerAngles().y;
    shown->SetLocalEulerAngles(angles);
}

}  // namespace hm
