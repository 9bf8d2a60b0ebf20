// TrainingDummy: a straw target of the sandbox. It takes one hit: the hit kills it, its hit
// zones stop taking bullets (so a second shot at it counts nothing), and it tips over away
// from the shot, pivoting on its foot. It cannot hear, so a shot's noise leaves it as it is.
#pragma once

#include "enemy/enemy_target.hpp"
#include "platform/core/math.hpp"

namespace hm {

class TrainingDummy : public EnemyTarget {
    HM_COMPONENT(TrainingDummy)
public:
    float fallDuration = 0.5f;  // seconds of scaled time from the hit to lying down
    float fallAngle = 85;       // degrees it tips over

    void Fields(FieldVisitor& f) override {
        f("fallDuration", fallDuration);
        f("fallAngle", fallAngle);
    }

    void TakeDamage(float amount, Vector3 Force, Vector3 Torque) override;
    bool IsDead() const override { return dead_; }
    void ToTrackingMode() override {}
    void Update() override;

    // How far the fall has come, 0 (standing) to 1 (down).
    float FallProgress() const { return fallProgress_; }

private:
    void SwitchZonesOff();
    // The horizontal axis the dummy tips around, so that its top goes along `push`.
    Vector3 FallAxis(Vector3 push) const;

    bool dead_ = false;
    float fallProgress_ = 0;
    Vector3 fallAxis_;
    Quaternion standingRotation_;
};

}  // namespace hm
