// ParticleBurst: a one-shot spray of small particles (the blood of a hit) that falls under
// gravity, fades, and removes its node when the last particle is gone. The particles move
// in Update, so a headless run simulates exactly what a window shows.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace hm {

class ParticleBurst : public Component {
    HM_COMPONENT(ParticleBurst)
public:
    struct Particle {
        Vector3 position;  // world
        Vector3 velocity;  // world units per second
        float age = 0;     // seconds
    };

    int count = 24;
    float lifetime = 0.8f;     // seconds each particle lives
    float speed = 3;           // initial speed, world units per second
    float spreadAngle = 35;    // degrees around the node's forward axis
    float size = 0.08f;        // world units
    Color color{0.7f, 0.03f, 0.03f, 1};
    float gravity = 9.81f;     // world units per second squared, downwards
    bool playOnAwake = true;  // starts before its first update unless Play came first
    bool destroyWhenDone = true;  // removes the node after the burst

    void Fields(FieldVisitor& f) override {
        f("count", count);
        f("lifetime", lifetime);
        f("speed", speed);
        f("spreadAngle", spreadAngle);
        f("size", size);
        f("color", color);
        f("gravity", gravity);
        f("playOnAwake", playOnAwake);
        f("destroyWhenDone", destroyWhenDone);
    }

    void Start() override;
    void Update() override;

    // Starts a new burst from the node's position along its forward axis.
    void Play();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // 1 at birth down to 0 at the end of its life.
    float Remaining(const Particle& p) const { return lifetime > 0 ? 1 - p.age / lifetime : 0; }

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
};

}  // namespace hm
