// Vector3Variable: a shared settings asset holding one 3D vector.
#pragma once

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Vector3Variable : public Asset {
    HM_ASSET(Vector3Variable)
public:
    Vector3 value;

    void Fields(FieldVisitor& f) override { f("value", value); }
};

}  // namespace hm
