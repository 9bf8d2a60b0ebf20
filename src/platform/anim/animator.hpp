// Animator: plays an AnimatorController on its node. It keeps its own parameter values,
// layer weights and, per layer, the state playing (and the one fading out during a
// cross-fade). Each frame's animation pass, after Update and before LateUpdate, advances it
// by scaled time, follows the transitions whose conditions hold, poses the bones and then
// calls the events that came due, so LateUpdate code may still turn a bone after the pose.
// A disabled animator neither advances nor poses: its bones are free for physics.
// Names of states and parameters that the controller lacks are skipped with a log line.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_pose.hpp"
#include "platform/core/component.hpp"

namespace hm {

class Animator : public Component {
    HM_COMPONENT(Animator)
public:
    Ref<AnimatorController> controller;

    void Fields(FieldVisitor& f) override { f("controller", controller); }
    // Binds before the first update so that the rest pose is the authored one, not whatever
    // game code wrote into the bones before the first animation pass.
    void Start() override { Live(); }

    // --- parameters -----------------------------------------------------------------
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // --- states ---------------------------------------------------------------------
    // Fades from the playing state into `stateName` (restarted from its beginning) over
    // `normalizedDuration` of the target's length; 0 switches at once. Layer -1: the first
    // layer that has a state of that name.
    void CrossFade(const std::string& stateName, float normalizedDuration, int layer = -1);
    // Switches at once to the beginning of the state.
    void Play(const std::string& stateName, int layer = -1);
    // The state playing or being faded into; empty without a controller.
    std::string GetCurrentStateName(int layer = 0) const;
    // Plays of that state so far: 0.5 is half way, 1 its end, 2.25 a quarter into the third loop.
    float GetNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // The share of the state being faded into: from 0 at the start of a fade to 1; 1 when none runs.
    float GetTransitionWeight(int layer = 0) const;

    // --- layers ---------------------------------------------------------------------
    int layerCount() const;
    int GetLayerIndex(const std::string& layerName) const;
    // Weights are kept in 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // --- the animation pass (the scene's AnimationSystem calls it) ----------------------
    void Advance(float deltaTime);

private:
    struct StatePlay {
        int state = 0;
        double time = 0;    // normalized: whole plays done plus the fraction of the current one
        bool fresh = true;  // just entered: an event at time 0 is still due
    };
    struct LayerPlay {
        StatePlay current;
        StatePlay previous;  // fading out while `fading`
        bool fading = false;
        float fadeDuration = 0;  // normalized time of the current state
        double fadeElapsed = 0;
        float weight = 1;
    };
    struct DueEvent {
        double when;  // fraction of this frame at which it came due
        const std::string* method;
    };

    // Binds to the controller on first use and again when the field changes; false
    // (the animator stays still) when there is no sound controller.
    bool Live() const;
    void Bind() const;
    int ResolveLayer(const std::string& stateName, int layer, const char* operation) const;
    bool ValidLayer(int layer) const;
    void Report(const std::string& line) const;

    float EffectiveSpeed(const CompiledController::State& state) const;
    void AdvanceState(const CompiledController::Layer& layer, StatePlay& play, float deltaTime);
    void AdvanceLayer(int index, float deltaTime);
    void FollowTransitions(int index);
    bool Passes(const CompiledController::Transition& t, const StatePlay& play) const;
    void StartFade(LayerPlay& layer, int state, float duration) const;
    void CollectEvents(const CompiledController::State& state, double from, double to, bool fresh);
    void PoseBones();
    void DispatchEvents();

    // Run-time state, built when the animator binds to its controller.
    mutable const Object* boundController_ = nullptr;
    mutable bool bound_ = false;
    mutable std::shared_ptr<const CompiledController> compiled_;
    mutable std::vector<char> bools_;
    mutable std::vector<float> floats_;
    mutable std::vector<LayerPlay> layers_;
    mutable AnimatorPose pose_;
    mutable std::set<std::string, std::less<>> reported_;  // log lines already written
    std::vector<DueEvent> due_;
};

}  // namespace hm
