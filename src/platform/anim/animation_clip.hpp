// Animation clips: keyframed poses of named bones. A clip runs over normalized time 0..1
// (the animator state that plays it says how many seconds that is), and its keys are
// offsets from each bone's rest pose (the pose the bone had when its animator first
// bound it): rotation = rest rotation × key, position = rest position + key. Offsets let
// one clip drive every character whatever its proportions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"

namespace hm {

struct RotationKey {
    float time = 0;                      // normalized clip time, 0..1
    Quaternion rotation;                 // offset from the rest rotation (Euler degrees in files)
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("rotation", rotation);
    }
};

struct PositionKey {
    float time = 0;     // normalized clip time, 0..1
    Vector3 position;   // offset from the rest position, in the parent's space
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("position", position);
    }
};

// The keys of one bone; either list may be empty (that channel is left alone).
struct BoneTrack {
    std::string bone;                    // node name, found below the animator's node
    std::vector<RotationKey> rotations;  // in time order
    std::vector<PositionKey> positions;  // in time order
    void Fields(FieldVisitor& f) {
        f("bone", bone);
        f("rotations", rotations);
        f("positions", positions);
    }
};

struct AnimationClip {
    std::string name;
    std::vector<BoneTrack> bones;
    void Fields(FieldVisitor& f) {
        f("name", name);
        f("bones", bones);
    }
};

// Linear interpolation between the keys around `time`; the first and last keys hold
// before and after them. An empty list yields nothing.
std::optional<Quaternion> SampleRotation(const std::vector<RotationKey>& keys, float time);
std::optional<Vector3> SamplePosition(const std::vector<PositionKey>& keys, float time);

// Checks one clip's keys (names present, times in 0..1 and in order); `field` is where
// the clip sits in its file ("clips[2]").
std::optional<AssetProblem> ValidateClip(const AnimationClip& clip, const std::string& field);

// A library of clips in one file, referenced by animator controllers.
class AnimationClipSet : public Asset {
    HM_ASSET(AnimationClipSet)
public:
    std::vector<AnimationClip> clips;

    void Fields(FieldVisitor& f) override { f("clips", clips); }
    std::optional<AssetProblem> Validate() override;

    // The clip of that name, or null.
    const AnimationClip* Find(const std::string& clipName) const;
};

}  // namespace hm
