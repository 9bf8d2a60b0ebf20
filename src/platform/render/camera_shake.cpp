#include "platform/render/camera_shake.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CameraShake)

namespace {

std::uint32_t Hash(std::int32_t cell, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(cell) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A slope in [-1, 1] for each whole noise coordinate.
float Gradient(std::int32_t cell, std::uint32_t seed) {
    return static_cast<float>(Hash(cell, seed) & 0xFFFFu) / 32767.5f - 1.0f;
}

// One-dimensional gradient noise: smooth, zero at whole coordinates, within [-1, 1].
float Noise(float x, std::uint32_t seed) {
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<std::int32_t>(cell);
    const float from = Gradient(i, seed) * f;
    const float to = Gradient(i + 1, seed) * (f - 1);
    const float blend = f * f * f * (f * (f * 6 - 15) + 10);
    return 2 * (from + blend * (to - from));
}

// Each of the six motions (three moves, three turns) reads its own stretch of noise.
constexpr std::uint32_t kChannelSeeds[6] = {0x1B873593u, 0xCC9E2D51u, 0xE6546B64u,
                                            0x85EBCA6Bu, 0xC2B2AE35u, 0x27D4EB2Fu};

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

void CameraShake::Fields(FieldVisitor& f) {
    f("restPosition", restPosition);
    f("restRotation", restRotation);
    f("restAtStartPose", restAtStartPose);
    f("positionInfluence", positionInfluence);
    f("rotationInfluence", rotationInfluence);
}

float CameraShake::Shake::Envelope() const {
    if (age < fadeInTime) return age / fadeInTime;
    if (fadeOutTime <= 0) return 0;
    return std::clamp(1 - (age - fadeInTime) / fadeOutTime, 0.0f, 1.0f);
}

void CameraShake::Awake() {
    RegisterInstance(this);
    if (restAtStartPose) {
        restPosition = node().localPosition();
        restRotation = node().localRotation();
    }
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    if (!isActiveAndEnabled()) return;
    if (!Finite(magnitude) || !Finite(roughness) || !Finite(fadeInTime) || !Finite(fadeOutTime)) return;
    Shake s{};
    s.magnitude = magnitude;
    s.roughness = std::max(roughness, 0.0f);
    s.fadeInTime = std::max(fadeInTime, 0.0f);
    s.fadeOutTime = std::max(fadeOutTime, 0.0f);
    s.seed = static_cast<std::uint32_t>(Random::Range(0, INT_MAX));
    shakes_.push_back(s);
}

void CameraShake::LateUpdate() {
    // Idle, it leaves the node where it is: a camera placed by the level after waking is
    // not pulled back until a shake runs.
    if (shakes_.empty() && !displaced_) return;
    const float dt = Time::deltaTime();
    Vector3 move, turn;
    for (Shake& s : shakes_) {
        s.age += dt;
        s.noiseTime += dt * s.roughness;
        if (s.Finished()) continue;
        const float amount = s.magnitude * s.Envelope();
        const auto channel = [&](int c) { return amount * Noise(s.noiseTime, s.seed ^ kChannelSeeds[c]); };
        move += Vector3(channel(0), channel(1), channel(2));
        turn += Vector3(channel(3), channel(4), channel(5));
    }
    std::erase_if(shakes_, [](const Shake& s) { return s.Finished(); });
    PlaceNode(Vector3::Scale(move, positionInfluence), Vector3::Scale(turn, rotationInfluence));
}

void CameraShake::PlaceNode(Vector3 positionOffset, Vector3 rotationDegrees) {
    const bool resting = shakes_.empty();
    // At rest the pose is set exactly, not as rest plus a zero that rounding could spoil.
    const Vector3 position = resting ? restPosition : restPosition + positionOffset;
    const Quaternion rotation = resting ? restRotation : restRotation * Quaternion::Euler(rotationDegrees);
    displaced_ = !resting;
    if (node().localPosition() != position) node().SetLocalPosition(position);
    if (node().localRotation() != rotation) node().SetLocalRotation(rotation);
}

void CameraShake::OnDisable() {
    shakes_.clear();
    if (displaced_) PlaceNode({}, {});
}

}  // namespace hm
