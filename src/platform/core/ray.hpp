// A ray: an origin and a unit direction.
#pragma once

#include "platform/core/math.hpp"

namespace hm {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hm
