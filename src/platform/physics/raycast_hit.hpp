// The answer of a ray or sphere cast that touched something.
#pragma once

#include "platform/core/math.hpp"

namespace hm {

class Collider;
class Node;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;  // valid until the end of the current frame phase
    Vector3 point;                 // on the collider's surface
    Vector3 normal;                // the surface normal there, unit
    float distance = 0;            // how far the ray (or the sphere's centre) travelled

    Node* node() const;
    Rigidbody* rigidbody() const;
};

}  // namespace hm
