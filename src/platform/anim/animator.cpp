/*
 * Runs the layers of a compiled controller over time and turns them into bone poses and method
 * calls. Public calls go through Live first, which binds when needed, so the parameters and layer
 * plays exist before anything indexes them. Advance moves each layer's states and fade, collects
 * the events that come due and follows transitions, then poses the bones and sends the events
 * last. Parameters set between passes steer the next one through transition conditions and state
 * speeds.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"

HM_REGISTER_COMPONENT(hm::Animator)

namespace hm {
namespace {

// A frame far longer than a looping state fires that state's events for at most this many
// of its plays; the rest are skipped rather than flooding the game with calls.
constexpr double kMaxLoopsPerFrame = 16;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// --- binding ------------------------------------------------------------------------------

bool Animator::Live() const {
    // The pointer alone cannot tell an unbound animator from one bound to null, since
    // boundController_ starts as null; hence the flag. A failed bind counts as bound too, so it is
    // not tried again until the field holds another object.
    if (!bound_ || boundController_ != controller.GetObject()) Bind();
    return compiled_ != nullptr;
}

// Resets the whole run-time state: parameters return to their defaults, and each layer to its
// default state at time 0 with its authored weight. Values set under an earlier controller do not
// carry over. It is const, with mutable fields, so that getters can bind as well.
void Animator::Bind() const {
    bound_ = true;
    boundController_ = controller.GetObject();
    AnimatorController* source = controller.Get();
    compiled_ = source ? source->Compiled() : nullptr;
    if (!compiled_) {
        layers_.clear();
        if (!source) Report("Animator on " + Quoted(node().Path()) + " has no controller");
        return;
    }
    bools_ = compiled_->boolDefaults;
    floats_ = compiled_->floatDefaults;
    layers_.assign(compiled_->layers.size(), LayerPlay{});
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].current.state = compiled_->layers[i].defaultState;
        layers_[i].weight = compiled_->layers[i].weight;
    }
    std::vector<std::string> missing = pose_.Bind(node(), *compiled_);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + Quoted(name);
        Report("Animator on " + Quoted(node().Path()) + " finds no bone named " + names + " below it");
    }
}

// Each distinct line is logged once per animator, so a wrong name used every frame leaves a single
// warning. A rebind does not clear the set.
void Animator::Report(const std::string& line) const {
    if (reported_.insert(line).second) Log::Warning(line);
}

bool Animator::ValidLayer(int layer) const { return layer >= 0 && layer < static_cast<int>(layers_.size()); }

// Needs a live animator. Returns a layer index that is in range and has a state of that name, or
// -1 after a report, so callers can use FindState's result without checking it. For layer -1 the
// search runs from 0 up: a name found in layers 0 and 2 resolves to 0.
int Animator::ResolveLayer(const std::string& stateName, int layer, const char* operation) const {
    const std::string where = std::string("Animator on ") + Quoted(node().Path()) + ": " + operation + ": ";
    if (layer == -1) {
        for (std::size_t i = 0; i < compiled_->layers.size(); ++i)
            if (compiled_->layers[i].FindState(stateName) >= 0) return static_cast<int>(i);
        Report(where + "no state named " + Quoted(stateName));
        return -1;
    }
    if (!ValidLayer(layer)) {
        Report(where + "no layer " + std::to_string(layer));
        return -1;
    }
    if (compiled_->layers[static_cast<std::size_t>(layer)].FindState(stateName) < 0) {
        Report(where + "no state named " + Quoted(stateName) + " in layer " + std::to_string(layer));
        return -1;
    }
    return layer;
}

// --- parameters -----------------------------------------------------------------------------

void Animator::SetBool(const std::string& name, bool value) {
    if (!Live()) return;
    int i = compiled_->FindBool(name);
    if (i < 0) return Report("Animator on " + Quoted(node().Path()) + ": no bool parameter named " + Quoted(name));
    bools_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    if (!Live()) return false;
    int i = compiled_->FindBool(name);
    if (i < 0) {
        Report("Animator on " + Quoted(node().Path()) + ": no bool parameter named " + Quoted(name));
        return false;
    }
    return bools_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (!Live()) return;
    int i = compiled_->FindFloat(name);
    if (i < 0) return Report("Animator on " + Quoted(node().Path()) + ": no float parameter named " + Quoted(name));
    // A NaN or infinity leaves the old value in place, so conditions compare finite numbers.
    if (std::isfinite(value)) floats_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(const std::string& name) const {
    if (!Live()) return 0;
    int i = compiled_->FindFloat(name);
    if (i < 0) {
        Report("Animator on " + Quoted(node().Path()) + ": no float parameter named " + Quoted(name));
        return 0;
    }
    return floats_[static_cast<std::size_t>(i)];
}

// --- states ---------------------------------------------------------------------------------

void Animator::CrossFade(const std::string& stateName, float normalizedDuration, int layer) {
    if (!Live()) return;
    int l = ResolveLayer(stateName, layer, "CrossFade");
    if (l < 0) return;
    const float duration = std::isfinite(normalizedDuration) && normalizedDuration > 0 ? normalizedDuration : 0;
    StartFade(layers_[static_cast<std::size_t>(l)], compiled_->layers[static_cast<std::size_t>(l)].FindState(stateName), duration);
}

void Animator::Play(const std::string& stateName, int layer) {
    if (!Live()) return;
    int l = ResolveLayer(stateName, layer, "Play");
    if (l < 0) return;
    StartFade(layers_[static_cast<std::size_t>(l)], compiled_->layers[static_cast<std::size_t>(l)].FindState(stateName), 0);
}

std::string Animator::GetCurrentStateName(int layer) const {
    if (!Live() || !ValidLayer(layer)) return {};
    const auto l = static_cast<std::size_t>(layer);
    return compiled_->layers[l].states[static_cast<std::size_t>(layers_[l].current.state)].name;
}

float Animator::GetNormalizedTime(int layer) const {
    if (!Live() || !ValidLayer(layer)) return 0;
    return static_cast<float>(layers_[static_cast<std::size_t>(layer)].current.time);
}

bool Animator::IsInTransition(int layer) const {
    return Live() && ValidLayer(layer) && layers_[static_cast<std::size_t>(layer)].fading;
}

float Animator::GetTransitionWeight(int layer) const {
    if (!Live() || !ValidLayer(layer)) return 1;
    const LayerPlay& play = layers_[static_cast<std::size_t>(layer)];
    if (!play.fading) return 1;
    // A fade is started only with a duration above 0, so this does not divide by zero. Elapsed 0.1
    // of a duration of 0.25 gives 0.4.
    return static_cast<float>(std::clamp(play.fadeElapsed / play.fadeDuration, 0.0, 1.0));
}

// A fade started during another one makes the state then fading in the new outgoing state, at its
// current time, and drops the older one. The target restarts at time 0 and fresh, even if it was
// already playing.
void Animator::StartFade(LayerPlay& layer, int state, float duration) const {
    if (duration > 0) {
        layer.previous = layer.current;
        layer.fading = true;
        layer.fadeDuration = duration;
        layer.fadeElapsed = 0;
    } else {
        layer.fading = false;
    }
    layer.current = StatePlay{state, 0, true};
}

// --- layers ---------------------------------------------------------------------------------

int Animator::layerCount() const { return Live() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& layerName) const {
    if (!Live()) return -1;
    for (std::size_t i = 0; i < compiled_->layers.size(); ++i)
        if (compiled_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Live()) return;
    if (!ValidLayer(layer)) return Report("Animator on " + Quoted(node().Path()) + ": SetLayerWeight: no layer " + std::to_string(layer));
    if (std::isfinite(weight)) layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (!Live() || !ValidLayer(layer)) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

// --- the animation pass -----------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    if (!Live()) return;
    // An unusable step counts as 0: the states stand still, but transitions are still checked and
    // the bones still posed.
    const float dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0;
    due_.clear();
    for (std::size_t i = 0; i < layers_.size(); ++i) AdvanceLayer(static_cast<int>(i), dt);
    PoseBones();
    DispatchEvents();
}

// A negative or non-finite product gives 0, so a state can stand still but its time never runs
// backwards.
float Animator::EffectiveSpeed(const CompiledController::State& state) const {
    float speed = state.speed;
    if (state.speedParameter >= 0) speed *= floats_[static_cast<std::size_t>(state.speedParameter)];
    return std::isfinite(speed) && speed > 0 ? speed : 0;
}

void Animator::AdvanceLayer(int index, float deltaTime) {
    const CompiledController::Layer& layer = compiled_->layers[static_cast<std::size_t>(index)];
    LayerPlay& play = layers_[static_cast<std::size_t>(index)];
    // The outgoing state keeps moving during the fade, and its events still come due.
    if (play.fading) AdvanceState(layer, play.previous, deltaTime);
    AdvanceState(layer, play.current, deltaTime);
    if (play.fading) {
        // The fade runs in the target's normalized time; a target standing still fades at speed 1.
        const CompiledController::State& target = layer.states[static_cast<std::size_t>(play.current.state)];
        const float speed = EffectiveSpeed(target);
        // Dividing by the length turns seconds into the target's normalized time. With length 2
        // and speed 1, a frame of 0.1 s adds 0.05, so a fade of 0.25 takes 0.5 s.
        play.fadeElapsed += deltaTime * (speed > 0 ? speed : 1.0f) / target.length;
        if (play.fadeElapsed >= play.fadeDuration) play.fading = false;
    }
    // A cross-fade runs to its end before the next transition is considered.
    if (!play.fading) FollowTransitions(index);
}

// Time is neither wrapped nor stopped at 1, even in a state that does not loop, so exit times
// above 1 can be reached. When time does not move, `fresh` stays set and an event at time 0 waits
// for the first frame that does.
void Animator::AdvanceState(const CompiledController::Layer& layer, StatePlay& play, float deltaTime) {
    const CompiledController::State& state = layer.states[static_cast<std::size_t>(play.state)];
    const double from = play.time;
    const double to = from + static_cast<double>(deltaTime) * EffectiveSpeed(state) / state.length;
    if (to <= from) return;
    CollectEvents(state, from, to, play.fresh);
    play.time = to;
    play.fresh = false;
}

// Takes the events in (from, to], so one on the border between two frames fires once; a fresh
// state includes `from` as well. Going from 1.9 to 2.2 in a looping state, an event at 0.1 is
// tried at 1.1 and 2.1. Only 2.1 is due, two thirds of the way through the frame.
void Animator::CollectEvents(const CompiledController::State& state, double from, double to, bool fresh) {
    if (state.events.empty()) return;
    const double span = to - from;
    auto due = [&](double at) { return (at > from || (fresh && at >= from)) && at <= to; };
    double firstLoop = 0, lastLoop = 0;
    if (state.loop) {
        lastLoop = std::floor(to);
        // Keeps the latest plays: going from 0 to 40.5 gives lastLoop 40 and firstLoop 25, which
        // is 16 plays.
        firstLoop = std::max(std::floor(from), lastLoop - kMaxLoopsPerFrame + 1);
    }
    for (double loop = firstLoop; loop <= lastLoop; loop += 1)
        for (const AnimatorEvent& e : state.events)
            if (double at = loop + e.time; due(at)) due_.push_back({(at - from) / span, &e.method});
}

// Transitions from any state are tried before the state's own, and in each list the first that
// passes wins. One call follows at most one transition, so instant switches do not chain within a
// frame.
void Animator::FollowTransitions(int index) {
    const CompiledController::Layer& layer = compiled_->layers[static_cast<std::size_t>(index)];
    LayerPlay& play = layers_[static_cast<std::size_t>(index)];
    for (const CompiledController::Transition& t : layer.anyState) {
        // The state already playing is not a valid target here; otherwise a condition that stays
        // true would restart it again and again.
        if (t.to != play.current.state && Passes(t, play.current)) return StartFade(play, t.to, t.duration);
    }
    for (const CompiledController::Transition& t : layer.states[static_cast<std::size_t>(play.current.state)].transitions) {
        if (Passes(t, play.current)) return StartFade(play, t.to, t.duration);
    }
}

bool Animator::Passes(const CompiledController::Transition& t, const StatePlay& play) const {
    using Mode = CompiledController::ConditionMode;
    // The exit time is compared with all plays so far, not with the fraction of the current one:
    // 0.9 also passes at time 1.2, and 2 waits for two full plays.
    if (t.hasExitTime && play.time < t.exitTime) return false;
    for (const CompiledController::Condition& c : t.conditions) {
        const auto p = static_cast<std::size_t>(c.parameter);
        bool holds = false;
        switch (c.mode) {
            case Mode::IsTrue: holds = bools_[p] != 0; break;
            case Mode::IsFalse: holds = bools_[p] == 0; break;
            case Mode::Greater: holds = floats_[p] > c.threshold; break;
            case Mode::Less: holds = floats_[p] < c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::PoseBones() {
    if (pose_.boneCount() == 0) return;
    pose_.BeginFrame();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const CompiledController::Layer& layer = compiled_->layers[i];
        const LayerPlay& play = layers_[i];
        // The two shares of a fade add up to 1: at 0.4 the outgoing state gets 0.6. The layer's
        // own weight is applied separately, in EndLayer.
        const float share = GetTransitionWeight(static_cast<int>(i));
        pose_.BeginLayer();
        if (play.fading) pose_.AddState(layer.states[static_cast<std::size_t>(play.previous.state)], play.previous.time, 1 - share);
        pose_.AddState(layer.states[static_cast<std::size_t>(play.current.state)], play.current.time, share);
        pose_.EndLayer(play.weight);
    }
    pose_.Apply();
}

void Animator::DispatchEvents() {
    if (due_.empty()) return;
    // The sort is stable, so events due at the same moment keep their order of collection: lower
    // layers first, and the outgoing state before the current one.
    std::stable_sort(due_.begin(), due_.end(), [](const DueEvent& a, const DueEvent& b) { return a.when < b.when; });
    // The handlers may change this animator (even its controller); the list and the names
    // it points at stay alive until every call is made.
    std::shared_ptr<const CompiledController> keepNames = compiled_;
    std::vector<DueEvent> events;
    events.swap(due_);
    Ref<Animator> self(this);
    for (const DueEvent& e : events) {
        // Any call may destroy this animator, so both are asked again before the next one; the Ref
        // comes first because IsDestroyed needs a living object.
        if (!self || IsDestroyed()) break;
        MethodRegistry::SendMessage(node(), *e.method);
    }
}

}  // namespace hm
