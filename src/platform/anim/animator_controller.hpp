// AnimatorController: the state machine an Animator plays, authored as a JSON settings
// asset ({"asset": "AnimatorController", ...}). It holds bool and float parameters with
// their defaults, and layers; each layer has named states (a clip, its length in seconds,
// loop flag, speed, events at normalized times) and transitions between them on parameter
// conditions. Layers are blended in order, each overriding the ones below by its weight.
// The asset is shared; every Animator keeps its own parameter values and play state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/assets/asset.hpp"

namespace hm {

struct AnimatorBoolParameter {
    std::string name;
    bool value = false;  // the default
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("value", value);
    }
};

struct AnimatorFloatParameter {
    std::string name;
    float value = 0;  // the default
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("value", value);
    }
};

struct AnimatorParameters {
    std::vector<AnimatorBoolParameter> bools;
    std::vector<AnimatorFloatParameter> floats;
    void Fields(FieldVisitor& f) {
        f("bools", bools);
        f("floats", floats);
    }
};

// One test on a parameter: "true" / "false" for a bool, "greater" / "less" than
// `threshold` for a float.
struct AnimatorCondition {
    std::string parameter;
    std::string mode;
    float threshold = 0;
    void Fields(FieldVisitor& f) {
        f("parameter", parameter);
        f("mode", mode);
        f("threshold", threshold);
    }
};

// Leaves `from` (or, with anyState, whichever state plays, except `to` itself) for `to`
// when every condition holds and, with hasExitTime, once the state's normalized time has
// reached exitTime. The cross-fade lasts `duration` in normalized time of the target.
struct AnimatorTransition {
    std::string from;
    bool anyState = false;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;
    bool hasExitTime = false;
    float exitTime = 1;
    void Fields(FieldVisitor& f) {
        f("from", from);
        f("anyState", anyState);
        f("to", to);
        f("conditions", conditions);
        f("duration", duration);
        f("hasExitTime", hasExitTime);
        f("exitTime", exitTime);
    }
};

// A call made when the state's normalized time passes `time`: `method` on every component
// of the animator's node that registered it (once per loop cycle).
struct AnimatorEvent {
    float time = 0;
    std::string method;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("method", method);
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;            // a clip of the controller's clip set; empty: poses nothing
    float length = 1;            // seconds of one play at speed 1
    bool loop = true;            // else the last pose holds once the state has played
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies `speed`; empty: none
    std::vector<AnimatorEvent> events;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("clip", clip);
        f("length", length);
        f("loop", loop);
        f("speed", speed);
        f("speedParameter", speedParameter);
        f("events", events);
    }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;          // the weight the layer starts with
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("weight", weight);
        f("defaultState", defaultState);
        f("states", states);
        f("transitions", transitions);
    }
};

// The controller resolved into indices, built once from the fields and shared by animators.
struct CompiledController {
    enum class ConditionMode { IsTrue, IsFalse, Greater, Less };
    struct Condition {
        int parameter = 0;  // a bool index for IsTrue/IsFalse, else a float index
        ConditionMode mode = ConditionMode::IsTrue;
        float threshold = 0;
    };
    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0;
        bool hasExitTime = false;
        float exitTime = 1;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // null: poses nothing
        std::vector<int> trackSlots;                // bone slot of each of the clip's tracks
        float length = 1;
        bool loop = true;
        float speed = 1;
        int speedParameter = -1;                    // float index, or -1
        std::vector<AnimatorEvent> events;          // in time order
        std::vector<Transition> transitions;        // leaving this state, in file order
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;  // checked before the state's own
        int FindState(const std::string& stateName) const;
    };

    std::vector<std::string> boolNames;
    std::vector<char> boolDefaults;
    std::vector<std::string> floatNames;
    std::vector<float> floatDefaults;
    std::vector<Layer> layers;
    // Every bone a clip of this controller moves, and which channels are moved.
    std::vector<std::string> boneNames;
    std::vector<char> boneRotated;
    std::vector<char> boneMoved;

    int FindBool(const std::string& name) const;
    int FindFloat(const std::string& name) const;
};

class AnimatorController : public Asset {
    HM_ASSET(AnimatorController)
public:
    Ref<AnimationClipSet> clips;
    AnimatorParameters parameters;
    std::vector<AnimatorLayer> layers;

    void Fields(FieldVisitor& f) override {
        f("clips", clips);
        f("parameters", parameters);
        f("layers", layers);
    }
    std::optional<AssetProblem> Validate() override;

    // The resolved tables, built on first use; null (with one log line) when the fields do
    // not make a sound controller. Fields changed afterwards are not seen.
    std::shared_ptr<const CompiledController> Compiled();

private:
    std::shared_ptr<const CompiledController> compiled_;
    std::optional<AssetProblem> problem_;
    bool built_ = false;
};

// Builds the tables, or says which field is wrong.
std::shared_ptr<const CompiledController> CompileController(const AnimatorController& controller, AssetProblem& problem);

}  // namespace hm
