// What a contact handler is told. OnTriggerEnter(Collider& other) receives the other collider;
// OnCollisionEnter(Collision&) receives this record of the other side of a solid contact.
// The pointers stay valid for the whole contact phase (destruction waits for its end).
#pragma once

#include "platform/core/math.hpp"

namespace hm {

class Collider;
class Node;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Node* node = nullptr;            // its node
    Rigidbody* rigidbody = nullptr;  // the body it belongs to, or null
    int layer = 0;                   // its layer
    Vector3 point;                   // where the two touch, in world space
    Vector3 normal;                  // unit, pointing from the other collider towards this one
};

}  // namespace hm
