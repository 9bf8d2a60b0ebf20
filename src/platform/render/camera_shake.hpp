// CameraShake: shakes its node about a rest pose. Each ShakeOnce adds one shake that fades
// in, then out, moving the node with smooth noise; shakes running together add up. The
// fades and the noise run in scaled time, so slow motion slows the shake with the game.
// When the last shake ends the node is back exactly at rest; with no shake running the
// node is left alone.
// Switch it on and off with SetOn (its enabled flag): switching off ends every shake and
// puts the node back at rest, and while off it leaves the node alone, so another component
// (the camera follower) may move it. The level's shake is reached through Instance.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class CameraShake : public Component, public Singleton<CameraShake> {
    HM_COMPONENT(CameraShake)
public:
    // The pose the node rests at, in its parent's space.
    Vector3 restPosition;
    Quaternion restRotation;
    // Take the rest pose from where the node stands when it wakes.
    bool restAtStartPose = true;
    // Movement per unit of magnitude: world units along each axis, and degrees about it.
    Vector3 positionInfluence{0.15f, 0.15f, 0.15f};
    Vector3 rotationInfluence{1, 1, 1};

    void Fields(FieldVisitor& f) override;

    // Adds a shake: `magnitude` scales the movement, `roughness` how fast it wobbles (noise
    // cells a second); it grows over `fadeInTime` seconds and dies away over `fadeOutTime`.
    // Ignored while off, and when a value is not a finite number.
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

    void SetRestPosition(Vector3 localPosition) { restPosition = localPosition; }
    void SetRestRotation(Quaternion localRotation) { restRotation = localRotation; }
    bool isOn() const { return enabled(); }
    void SetOn(bool on) { SetEnabled(on); }
    // Shakes still fading.
    int activeShakes() const { return static_cast<int>(shakes_.size()); }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Shake {
        float magnitude;
        float roughness;
        float fadeInTime;
        float fadeOutTime;
        float age = 0;        // scaled seconds since it began
        float noiseTime = 0;  // position along the noise, advancing by roughness a second
        std::uint32_t seed;
        float Envelope() const;
        bool Finished() const { return age >= fadeInTime + fadeOutTime; }
    };
    void PlaceNode(Vector3 positionOffset, Vector3 rotationDegrees);

    std::vector<Shake> shakes_;
    bool displaced_ = false;  // the node stands off its rest pose
};

}  // namespace hm
