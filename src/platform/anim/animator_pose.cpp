/*
 * Turns the states an animator plays into bone transforms. Bind sizes each per-bone array to the
 * controller's bone list, so one slot index means the same bone in all of them, and it has to run
 * first. A frame then goes BeginFrame, for each layer BeginLayer, AddState and EndLayer, and last
 * Apply; until Apply the nodes stay untouched.
 */
#include "platform/anim/animator_pose.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/node.hpp"

namespace hm {
namespace {

// Where in the clip a state's normalized time falls: loops wrap, a one-shot holds its end.
float ClipTime(const CompiledController::State& state, double normalizedTime) {
    // The whole part is dropped while still a double, so a loop that has run for long keeps its
    // precision: 2.25 samples at 0.25, and -0.25 at 0.75.
    if (state.loop) return static_cast<float>(normalizedTime - std::floor(normalizedTime));
    return static_cast<float>(std::clamp(normalizedTime, 0.0, 1.0));
}

}  // namespace

std::vector<std::string> AnimatorPose::Bind(const Node& root, const CompiledController& controller) {
    const std::size_t n = controller.boneNames.size();
    bones_.assign(n, Ref<Node>());
    restRotation_.assign(n, Quaternion::identity());
    restPosition_.assign(n, Vector3::zero());
    rotated_ = controller.boneRotated;
    moved_ = controller.boneMoved;
    rotation_.assign(n, Quaternion::identity());
    position_.assign(n, Vector3::zero());
    layer_.assign(n, Channel{});
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < n; ++i) {
        Node* bone = root.RecursiveFindChild(controller.boneNames[i]);
        if (!bone) {
            missing.push_back(controller.boneNames[i]);
            // The slot stays, with a null bone and an identity rest pose, because trackSlots index
            // by position in boneNames.
            continue;
        }
        bones_[i] = bone;
        restRotation_[i] = bone->localRotation();
        restPosition_[i] = bone->localPosition();
    }
    return missing;
}

void AnimatorPose::BeginFrame() {
    rotation_ = restRotation_;
    position_ = restPosition_;
}

void AnimatorPose::BeginLayer() {
    // Clearing the shares is enough: a share of 0 makes AddState overwrite the old value and
    // EndLayer skip it.
    for (Channel& c : layer_) {
        c.rotationShare = 0;
        c.positionShare = 0;
    }
}

void AnimatorPose::AddState(const CompiledController::State& state, double normalizedTime, float share) {
    if (!state.clip || share <= 0) return;
    const float t = ClipTime(state, normalizedTime);
    const std::vector<BoneTrack>& tracks = state.clip->bones;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::size_t slot = static_cast<std::size_t>(state.trackSlots[i]);
        Channel& c = layer_[slot];
        // A running weighted mean: the second state's share of the two is share / (sum).
        if (auto offset = SampleRotation(tracks[i].rotations, t)) {
            // Samples are offsets from the rest pose, not absolute rotations.
            Quaternion value = restRotation_[slot] * *offset;
            // Shares 0.75 and then 0.25 give a factor of 0.25 / 1.
            c.rotation = c.rotationShare > 0 ? Quaternion::Slerp(c.rotation, value, share / (c.rotationShare + share)) : value;
            c.rotationShare += share;
        }
        if (auto offset = SamplePosition(tracks[i].positions, t)) {
            Vector3 value = restPosition_[slot] + *offset;
            c.position = c.positionShare > 0 ? Vector3::Lerp(c.position, value, share / (c.positionShare + share)) : value;
            c.positionShare += share;
        }
    }
}

void AnimatorPose::EndLayer(float layerWeight) {
    if (layerWeight <= 0) return;
    for (std::size_t i = 0; i < layer_.size(); ++i) {
        const Channel& c = layer_[i];
        // A bone that only one fading state animates gets a partial share: share 0.4 at layer
        // weight 0.5 blends by 0.2.
        if (c.rotationShare > 0)
            rotation_[i] = Quaternion::Slerp(rotation_[i], c.rotation, layerWeight * std::min(1.0f, c.rotationShare));
        if (c.positionShare > 0)
            position_[i] = Vector3::Lerp(position_[i], c.position, layerWeight * std::min(1.0f, c.positionShare));
    }
}

void AnimatorPose::Apply() const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Node* bone = bones_[i].Get();
        if (!bone) continue;
        if (rotated_[i]) bone->SetLocalRotation(rotation_[i].normalized());
        if (moved_[i]) bone->SetLocalPosition(position_[i]);
    }
}

}  // namespace hm
