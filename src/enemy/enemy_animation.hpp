// EnemyAnimation: switches an enemy's animator between its quiet idle and walk (one bool
// parameter, written only when its value changes, so it can be set every physics step
// without disturbing a running transition), the searching combat idle and the combat idle
// (two cross-fades by state name), and switches the animator off at death so that the
// ragdoll takes over. A settings asset; every enemy works on a private copy.
#pragma once

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/assets/asset.hpp"
#include "platform/core/node.hpp"

namespace hm {

struct EnemyAnimationParametres {
    struct BoolParametre {
        std::string name;    // the animator's bool parameter
        bool value = false;  // the value last written

        void Fields(FieldVisitor& f) {
            f("name", name);
            f("value", value);
        }
    };
    BoolParametre isWalking;

    void Fields(FieldVisitor& f) { f("isWalking", isWalking); }
};

struct EnemyAnimationStats {
    struct State {
        std::string name;                        // an animator state
        float normalizeTransitionDuration = 0;  // cross-fade, in normalized time

        void Fields(FieldVisitor& f) {
            f("name", name);
            f("normalizeTransitionDuration", normalizeTransitionDuration);
        }
    };
    State combatIdleLooking;  // the searching combat idle
    State combatIdle;         // the combat idle of a catch

    void Fields(FieldVisitor& f) {
        f("combatIdleLooking", combatIdleLooking);
        f("combatIdle", combatIdle);
    }
};

class EnemyAnimation : public Asset {
    HM_ASSET(EnemyAnimation)
public:
    EnemyAnimationParametres animatorParametres;
    EnemyAnimationStats animatorStats;
    Ref<Animator> animator;  // set by the enemy controller at creation

    void Fields(FieldVisitor& f) override;

    // Takes the animator on `self`.
    void Init(Node* self);
    void ToNormalIdle() { SetWalking(false); }
    void ToNormalWalk() { SetWalking(true); }
    void ToTrackingMode();
    void ToCatchingMode();
    // The animator stops driving the skeleton; its ragdoll follows.
    void Disable();

private:
    void SetWalking(bool walking);
};

}  // namespace hm
