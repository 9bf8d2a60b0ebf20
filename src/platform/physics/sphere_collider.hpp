// SphereCollider: a sphere of `radius` around `center`; the node's largest scale axis scales it.
#pragma once

#include "platform/physics/collider.hpp"

namespace hm {

class SphereCollider : public Collider {
    HM_COMPONENT(SphereCollider)
public:
    void Fields(FieldVisitor& f) override {
        f("isTrigger", isTrigger_);
        f("center", center_);
        f("radius", radius_);
    }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeGeometry WorldGeometry() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace hm
