// BoxCollider: a box of `size` around `center`, in the node's local space.
#pragma once

#include "platform/physics/collider.hpp"

namespace hm {

class BoxCollider : public Collider {
    HM_COMPONENT(BoxCollider)
public:
    void Fields(FieldVisitor& f) override {
        f("isTrigger", isTrigger_);
        f("center", center_);
        f("size", size_);
    }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    ShapeGeometry WorldGeometry() const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace hm
