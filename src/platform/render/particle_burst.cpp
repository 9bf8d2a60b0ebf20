/*
 * Play fills the particle list in world space, and Update ages, moves and removes the particles
 * until none are left. Moving the node after Play does not carry its particles along.
 */
#include "platform/render/particle_burst.hpp"

#include <algorithm>

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ParticleBurst)

namespace {

// A direction within `degrees` of the forward axis of `rotation`.
Vector3 RandomDirectionInCone(Quaternion rotation, float degrees) {
    // Tilts away from forward first, then spins around it. The tilt angle is uniform, so
    // directions crowd towards the axis.
    float tilt = Random::Range(0.0f, degrees);
    float around = Random::Range(0.0f, 360.0f);
    return rotation * (Quaternion::AngleAxis(around, Vector3::forward()) * Quaternion::AngleAxis(tilt, Vector3::right()) *
                       Vector3::forward());
}

}  // namespace

void ParticleBurst::Start() {
    if (playOnAwake && !playing_) Play();
}

void ParticleBurst::Play() {
    // Playing again during a burst discards the particles still in flight.
    particles_.clear();
    const int n = std::max(count, 0);
    particles_.reserve(static_cast<std::size_t>(n));
    const Vector3 origin = node().position();
    const Quaternion rotation = node().rotation();
    for (int i = 0; i < n; ++i) {
        float particleSpeed = speed * Random::Range(0.5f, 1.0f);
        particles_.push_back({origin, RandomDirectionInCone(rotation, spreadAngle) * particleSpeed, 0});
    }
    playing_ = true;
}

void ParticleBurst::Update() {
    if (!playing_) return;
    const float dt = Time::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in the first step.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    // A burst with a count of zero also ends here, on its first Update, and removes its node if
    // asked.
    if (!particles_.empty()) return;
    playing_ = false;
    if (destroyWhenDone) scene().Destroy(&node());
}

}  // namespace hm
