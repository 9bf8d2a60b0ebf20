/*
 * Turns an authored controller, which refers to states, parameters and clips by name, into a
 * CompiledController that mostly refers to them by index. Compiler handles the parameters first,
 * then each layer, with a layer's states before its transitions, because each step looks up what
 * earlier ones stored. The first problem goes into the shared AssetProblem, and false travels back
 * up to Run, which returns null. Validate compiles and keeps both the result and the problem;
 * Compiled hands out the kept result, compiling first if that has not been done.
 */
#include "platform/anim/animator_controller.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"

HM_REGISTER_ASSET(hm::AnimatorController)

namespace hm {
namespace {

template <class T>
int IndexOf(const std::vector<T>& items, const std::string& name, const std::string T::*member) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].*member == name) return static_cast<int>(i);
    return -1;
}

int IndexOfName(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Indexed(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

// The finite check matters beside the comparison because positive infinity would pass `v >= low`;
// NaN fails either way.
bool IsFiniteAtLeast(float v, float low) { return std::isfinite(v) && v >= low; }

// Compiles step by step; the first problem found stops it.
class Compiler {
public:
    Compiler(const AnimatorController& source, AssetProblem& problem) : source_(source), problem_(problem) {}

    // Builds into a local object that is returned only when every step has passed, so a caller
    // never gets a half-built controller.
    std::shared_ptr<const CompiledController> Run() {
        auto out = std::make_shared<CompiledController>();
        if (!Parameters(*out)) return nullptr;
        if (source_.layers.empty()) {
            Fail("layers", "a controller needs at least one layer");
            return nullptr;
        }
        for (std::size_t i = 0; i < source_.layers.size(); ++i) {
            CompiledController::Layer layer;
            // The controller goes along with the layer because clips add bones to it: bone slots
            // are shared by all layers.
            if (!Layer(source_.layers[i], Indexed("layers", i), *out, layer)) return nullptr;
            out->layers.push_back(std::move(layer));
        }
        return out;
    }

private:
    // Always false, so a check can record its problem and stop in one return statement.
    bool Fail(std::string field, std::string message) {
        problem_ = {std::move(field), std::move(message)};
        return false;
    }

    // Bools and floats share one set of names, so a bool and a float cannot have the same name
    // either. Names and defaults are pushed in pairs, so an index found in boolNames also fits
    // boolDefaults and the animator's copy of it.
    bool Parameters(CompiledController& out) {
        std::set<std::string, std::less<>> seen;
        const auto& bools = source_.parameters.bools;
        const auto& floats = source_.parameters.floats;
        for (std::size_t i = 0; i < bools.size(); ++i) {
            if (!NewParameterName(bools[i].name, Indexed("parameters.bools", i) + ".name", seen)) return false;
            out.boolNames.push_back(bools[i].name);
            out.boolDefaults.push_back(bools[i].value ? 1 : 0);
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const std::string where = Indexed("parameters.floats", i);
            if (!NewParameterName(floats[i].name, where + ".name", seen)) return false;
            if (!std::isfinite(floats[i].value)) return Fail(where + ".value", "the default must be a finite number");
            out.floatNames.push_back(floats[i].name);
            out.floatDefaults.push_back(floats[i].value);
        }
        return true;
    }

    bool NewParameterName(const std::string& name, const std::string& where, std::set<std::string, std::less<>>& seen) {
        if (name.empty()) return Fail(where, "a parameter needs a name");
        if (!seen.insert(name).second) return Fail(where, "two parameters are named " + Quoted(name));
        return true;
    }

    bool Layer(const AnimatorLayer& in, const std::string& where, CompiledController& controller, CompiledController::Layer& out) {
        out.name = in.name;
        if (!std::isfinite(in.weight) || in.weight < 0 || in.weight > 1)
            return Fail(where + ".weight", "a layer weight is from 0 to 1");
        out.weight = in.weight;
        if (in.states.empty()) return Fail(where + ".states", "a layer needs at least one state");
        // Names are checked for the whole layer before any state is compiled, so that later
        // lookups by name have just one answer.
        for (std::size_t i = 0; i < in.states.size(); ++i) {
            const std::string stateWhere = Indexed(where + ".states", i);
            if (in.states[i].name.empty()) return Fail(stateWhere + ".name", "a state needs a name");
            // The search gives the first match: a name used at index 1 and again at 3 finds 1 when
            // checking 3, and fails.
            if (IndexOf(in.states, in.states[i].name, &AnimatorState::name) != static_cast<int>(i))
                return Fail(stateWhere + ".name", "two states of the layer are named " + Quoted(in.states[i].name));
        }
        for (std::size_t i = 0; i < in.states.size(); ++i) {
            CompiledController::State state;
            if (!State(in.states[i], Indexed(where + ".states", i), controller, state)) return false;
            out.states.push_back(std::move(state));
        }
        // An empty name picks state 0, which exists because an empty list was refused above.
        // Indexes into in.states also fit out.states, since the states were pushed in the same
        // order.
        out.defaultState = in.defaultState.empty() ? 0 : IndexOf(in.states, in.defaultState, &AnimatorState::name);
        if (out.defaultState < 0) return Fail(where + ".defaultState", "no state named " + Quoted(in.defaultState));
        for (std::size_t i = 0; i < in.transitions.size(); ++i)
            if (!Transition(in, in.transitions[i], Indexed(where + ".transitions", i), controller, out)) return false;
        return true;
    }

    bool State(const AnimatorState& in, const std::string& where, CompiledController& controller, CompiledController::State& out) {
        out.name = in.name;
        // The animator divides by the length to turn seconds into normalized time, so 0 is
        // refused. A speed of 0 is allowed and holds the state still.
        if (!std::isfinite(in.length) || in.length <= 0) return Fail(where + ".length", "a state's length is a number of seconds above 0");
        if (!IsFiniteAtLeast(in.speed, 0)) return Fail(where + ".speed", "a speed is a number from 0 up");
        out.length = in.length;
        out.loop = in.loop;
        out.speed = in.speed;
        if (!in.speedParameter.empty()) {
            out.speedParameter = controller.FindFloat(in.speedParameter);
            if (out.speedParameter < 0) return Fail(where + ".speedParameter", "no float parameter named " + Quoted(in.speedParameter));
        }
        // A state may go without a clip; it still takes time, fires events and follows
        // transitions.
        if (!in.clip.empty() && !Clip(in.clip, where + ".clip", controller, out)) return false;
        for (std::size_t i = 0; i < in.events.size(); ++i) {
            const AnimatorEvent& e = in.events[i];
            const std::string eventWhere = Indexed(where + ".events", i);
            if (!std::isfinite(e.time) || e.time < 0 || e.time > 1) return Fail(eventWhere + ".time", "an event time is normalized, from 0 to 1");
            if (e.method.empty()) return Fail(eventWhere + ".method", "an event needs a method name");
            out.events.push_back(e);
        }
        // Events at the same time keep their authored order.
        std::stable_sort(out.events.begin(), out.events.end(), [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
        return true;
    }

    // Gives each track a slot in the controller's bone list, adding a bone where it first appears;
    // trackSlots[i] belongs to the clip's bones[i]. If earlier clips put "hips" in slot 0 and
    // "arm" in slot 1, a clip with tracks for "arm" and "head" gets slots 1 and 2.
    bool Clip(const std::string& clipName, const std::string& where, CompiledController& controller, CompiledController::State& out) {
        const AnimationClipSet* set = source_.clips.Get();
        if (!set) return Fail(where, "the controller has no clip set for clip " + Quoted(clipName));
        const AnimationClip* clip = set->Find(clipName);
        if (!clip) return Fail(where, "no clip named " + Quoted(clipName) + " in " + Quoted(set->assetPath()));
        // A copy, so the state never points into a clip set that is reloaded or gone.
        out.clip = std::make_shared<const AnimationClip>(*clip);
        for (const BoneTrack& track : clip->bones) {
            int slot = IndexOfName(controller.boneNames, track.bone);
            if (slot < 0) {
                slot = static_cast<int>(controller.boneNames.size());
                controller.boneNames.push_back(track.bone);
                controller.boneRotated.push_back(0);
                controller.boneMoved.push_back(0);
            }
            // The flags are set but never cleared, so a bone counts as rotated or moved once one
            // clip in use has such keys for it.
            if (!track.rotations.empty()) controller.boneRotated[static_cast<std::size_t>(slot)] = 1;
            if (!track.positions.empty()) controller.boneMoved[static_cast<std::size_t>(slot)] = 1;
            out.trackSlots.push_back(slot);
        }
        return true;
    }

    // A failed lookup of the source state returns early, so at the end `from` is -1 only for a
    // transition from any state, and that picks the list it joins. Authored order is kept in both
    // lists. It acts as priority, because the animator takes the first transition that passes.
    bool Transition(const AnimatorLayer& layer, const AnimatorTransition& in, const std::string& where, const CompiledController& controller,
                    CompiledController::Layer& out) {
        CompiledController::Transition t;
        int from = -1;
        if (!in.anyState) {
            from = IndexOf(layer.states, in.from, &AnimatorState::name);
            if (from < 0) return Fail(where + ".from", "no state named " + Quoted(in.from) + " in the layer");
        } else if (!in.from.empty()) {
            return Fail(where + ".from", "a transition from any state names no source state");
        }
        t.to = IndexOf(layer.states, in.to, &AnimatorState::name);
        if (t.to < 0) return Fail(where + ".to", "no state named " + Quoted(in.to) + " in the layer");
        if (!IsFiniteAtLeast(in.duration, 0)) return Fail(where + ".duration", "a duration is a normalized time from 0 up");
        if (!IsFiniteAtLeast(in.exitTime, 0)) return Fail(where + ".exitTime", "an exit time is a normalized time from 0 up");
        // With neither, Passes would hold at every check and the transition would be taken at
        // once.
        if (in.conditions.empty() && !in.hasExitTime)
            return Fail(where + ".conditions", "a transition needs a condition or an exit time");
        t.duration = in.duration;
        t.hasExitTime = in.hasExitTime;
        t.exitTime = in.exitTime;
        for (std::size_t i = 0; i < in.conditions.size(); ++i) {
            CompiledController::Condition c;
            if (!Condition(in.conditions[i], Indexed(where + ".conditions", i), controller, c)) return false;
            t.conditions.push_back(c);
        }
        if (from < 0) out.anyState.push_back(std::move(t));
        else out.states[static_cast<std::size_t>(from)].transitions.push_back(std::move(t));
        return true;
    }

    // The mode decides which list the parameter is looked up in, so the index has a meaning only
    // together with the mode: parameter 0 is the first float for "greater" but the first bool for
    // "true". Animator::Passes reads it the same way.
    bool Condition(const AnimatorCondition& in, const std::string& where, const CompiledController& controller, CompiledController::Condition& out) {
        using Mode = CompiledController::ConditionMode;
        const bool onBool = in.mode == "true" || in.mode == "false";
        const bool onFloat = in.mode == "greater" || in.mode == "less";
        if (!onBool && !onFloat)
            return Fail(where + ".mode", "unknown condition " + Quoted(in.mode) + " (expected \"true\", \"false\", \"greater\" or \"less\")");
        out.parameter = onBool ? controller.FindBool(in.parameter) : controller.FindFloat(in.parameter);
        if (out.parameter < 0)
            return Fail(where + ".parameter", std::string("no ") + (onBool ? "bool" : "float") + " parameter named " + Quoted(in.parameter));
        // A bool condition's threshold is copied unchecked, since Passes reads it only for Greater
        // and Less.
        if (onFloat && !std::isfinite(in.threshold)) return Fail(where + ".threshold", "a threshold must be a finite number");
        out.mode = in.mode == "true" ? Mode::IsTrue : in.mode == "false" ? Mode::IsFalse : in.mode == "greater" ? Mode::Greater : Mode::Less;
        out.threshold = in.threshold;
        return true;
    }

    const AnimatorController& source_;
    AssetProblem& problem_;
};

}  // namespace

int CompiledController::Layer::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int CompiledController::FindBool(const std::string& name) const { return IndexOfName(boolNames, name); }
int CompiledController::FindFloat(const std::string& name) const { return IndexOfName(floatNames, name); }

// On failure returns null and fills `problem`; on success leaves it untouched.
std::shared_ptr<const CompiledController> CompileController(const AnimatorController& controller, AssetProblem& problem) {
    return Compiler(controller, problem).Run();
}

// Replaces the kept result every time, with null after a failure. An animator already bound holds
// its own shared pointer to the earlier result and goes on playing it until it binds again.
std::optional<AssetProblem> AnimatorController::Validate() {
    AssetProblem problem;
    compiled_ = CompileController(*this, problem);
    built_ = true;
    if (compiled_) problem_.reset();
    else problem_ = problem;
    return problem_;
}

// The built_ flag is set after a failure too, so a broken controller is compiled and logged once
// here and then gives null. Later changes to its fields take effect only when Validate runs again.
std::shared_ptr<const CompiledController> AnimatorController::Compiled() {
    if (built_) return compiled_;
    // A controller made in code or cloned was never checked by the loader.
    if (Validate())
        Log::Error((assetPath().empty() ? std::string("animator controller") : assetPath()) + ": field \"" + problem_->field +
                   "\": " + problem_->message);
    return compiled_;
}

}  // namespace hm
