// PlayerAnimation: drives the character's animator. Three bool parameters (aiming, running,
// surrendered), three cross-faded states (the shot, the run, aim-to-surrender) and a list of
// float parameters set once at start. Every name and duration is settings data.
//
// Each player works on a private copy (the `value`s it remembers are per character).
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/assets/asset.hpp"
#include "platform/core/node.hpp"

namespace hm {

class PlayerAnimation : public Asset {
    HM_ASSET(PlayerAnimation)
public:
    struct AnimatorParametres {
        struct BoolParametre {
            std::string name;    // the animator's bool parameter
            bool value = false;  // the value last sent

            void Fields(FieldVisitor& f) {
                f("name", name);
                f("value", value);
            }
        };
        BoolParametre isAiming;
        BoolParametre isRunning;
        BoolParametre isSurendered;

        void Fields(FieldVisitor& f) {
            f("isAiming", isAiming);
            f("isRunning", isRunning);
            f("isSurendered", isSurendered);
        }
    };
    struct AnimatorStates {
        struct State {
            std::string name;                        // the animator's state
            float normalizeTransitionDuration = 0;  // cross-fade, as a share of the target's length

            void Fields(FieldVisitor& f) {
                f("name", name);
                f("normalizeTransitionDuration", normalizeTransitionDuration);
            }
        };
        State shootState;
        State runState;
        State aim_to_surrender;

        void Fields(FieldVisitor& f) {
            f("shootState", shootState);
            f("runState", runState);
            f("aim_to_surrender", aim_to_surrender);
        }
    };
    struct AdjustableStatesSpeed {
        struct AdjustableStateSpeed {
            std::string name;  // a float parameter of the animator
            float speed = 1;   // its value

            void Fields(FieldVisitor& f) {
                f("name", name);
                f("speed", speed);
            }
        };
        std::vector<AdjustableStateSpeed> states;

        void Fields(FieldVisitor& f) { f("states", states); }
    };

    AnimatorParametres AnimatorParametresNames;
    AnimatorStates AnimatorStatesNames;
    AdjustableStatesSpeed adjustableStates;
    Ref<Node> transform;      // the player node, given at Init
    Ref<Animator> animator;   // the animator on the player node, found at Init

    void Fields(FieldVisitor& f) override {
        f("AnimatorParametresNames", AnimatorParametresNames);
        f("AnimatorStatesNames", AnimatorStatesNames);
        f("adjustableStates", adjustableStates);
        f("transform", transform);
        f("animator", animator);
    }

    // Takes the node and its animator, then sets the adjustable speeds.
    void Init(Node* node);
    // Sets every float parameter of adjustableStates, in order.
    void AdjustSpeeds();
    void CoverToPick();
    void PickToCover();
    void ShootOnce();
    void SetLayerWeight(int index, float weight);
    void PickOrCoverToRun();
    void RunToCover();
    // Once only: a second surrender sends neither the parameter nor the cross-fade again.
    void ToSurrender();

private:
    void Send(AnimatorParametres::BoolParametre& parameter, bool value);
    void CrossFadeInto(const AnimatorStates::State& state);
};

}  // namespace hm
