// CapsuleCollider: a capsule around `center` along a local axis (`direction`: 0 x, 1 y, 2 z),
// `height` long from end to end including its rounded caps. A height below the diameter gives
// a sphere.
#pragma once

#include "platform/physics/collider.hpp"

namespace hm {

class CapsuleCollider : public Collider {
    HM_COMPONENT(CapsuleCollider)
public:
    void Fields(FieldVisitor& f) override {
        f("isTrigger", isTrigger_);
        f("center", center_);
        f("radius", radius_);
        f("height", height_);
        f("direction", direction_);
    }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ShapeGeometry WorldGeometry() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace hm
