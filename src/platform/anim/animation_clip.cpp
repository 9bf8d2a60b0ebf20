/*
 * Samples keyframed rotation and position tracks, and checks clip data before it is played. Both
 * samplers find the pair of keys around a time through FindBracket and blend them. Validation goes
 * from the clip set to each clip to each list of keys and stops at the first problem, naming the
 * field where it sits. The samplers depend on the time order that this validation checks.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/assets/type_registry.hpp"

HM_REGISTER_ASSET(hm::AnimationClipSet)

namespace hm {
namespace {

// The two keys around `time` and the fraction between them; equal times make a step.
template <class Key>
struct Bracket {
    const Key* a;
    const Key* b;
    float t;
};

// The list must not be empty, and its keys must be in time order for the binary search. It finds
// the first key strictly later than `time`, so a.time <= time < b.time and the divisor stays above
// zero even when keys share a time. With keys at 0, 0.5 and 1, time 0.6 gives the last two keys
// and t = 0.2.
template <class Key>
Bracket<Key> FindBracket(const std::vector<Key>& keys, float time) {
    auto later = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (later == keys.begin()) return {&keys.front(), &keys.front(), 0};
    if (later == keys.end()) return {&keys.back(), &keys.back(), 0};
    const Key& a = *(later - 1);
    const Key& b = *later;
    return {&a, &b, (time - a.time) / (b.time - a.time)};
}

template <class Key>
std::optional<AssetProblem> ValidateKeys(const std::vector<Key>& keys, const std::string& field) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float t = keys[i].time;
        const std::string where = field + "[" + std::to_string(i) + "].time";
        if (!std::isfinite(t) || t < 0 || t > 1) return AssetProblem{where, "a key time is normalized, from 0 to 1"};
        // Equal times pass, since two keys at one time make a step.
        if (i > 0 && t < keys[i - 1].time) return AssetProblem{where, "keys must be in time order"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Quaternion> SampleRotation(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    Bracket<RotationKey> k = FindBracket(keys, time);
    return Quaternion::Slerp(k.a->rotation, k.b->rotation, k.t);
}

std::optional<Vector3> SamplePosition(const std::vector<PositionKey>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    Bracket<PositionKey> k = FindBracket(keys, time);
    return Vector3::Lerp(k.a->position, k.b->position, k.t);
}

std::optional<AssetProblem> ValidateClip(const AnimationClip& clip, const std::string& field) {
    if (clip.name.empty()) return AssetProblem{field + ".name", "a clip needs a name"};
    std::set<std::string, std::less<>> bones;
    for (std::size_t i = 0; i < clip.bones.size(); ++i) {
        const BoneTrack& track = clip.bones[i];
        const std::string where = field + ".bones[" + std::to_string(i) + "]";
        if (track.bone.empty()) return AssetProblem{where + ".bone", "a track needs a bone name"};
        // Insertion fails on a name already seen, so a bone cannot get two competing sets of keys
        // from one clip.
        if (!bones.insert(track.bone).second)
            return AssetProblem{where + ".bone", "bone \"" + track.bone + "\" has two tracks in clip \"" + clip.name + "\""};
        if (auto p = ValidateKeys(track.rotations, where + ".rotations")) return p;
        if (auto p = ValidateKeys(track.positions, where + ".positions")) return p;
    }
    return std::nullopt;
}

std::optional<AssetProblem> AnimationClipSet::Validate() {
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string where = "clips[" + std::to_string(i) + "]";
        if (auto p = ValidateClip(clips[i], where)) return p;
        if (!names.insert(clips[i].name).second)
            return AssetProblem{where + ".name", "two clips are named \"" + clips[i].name + "\""};
    }
    return std::nullopt;
}

const AnimationClip* AnimationClipSet::Find(const std::string& clipName) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

}  // namespace hm
