// CameraController: the level camera. It normally stands still (and the camera-shake
// component on the same node shakes it on every shot); while the player runs from one
// position to the next it follows the player smoothly at a fixed offset. The player
// controller switches between the two. The camera's rotation is never changed here.
//
// The odd spellings (`smoothnees`) are fixed names of the game's files and wired calls: never
// correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class CameraController : public Component, public Singleton<CameraController> {
    HM_COMPONENT(CameraController)
public:
    Vector3 offset;         // camera position relative to the player while following
    float smoothnees = 0;   // following rate per second
    bool FollowPlayer = false;

    void Fields(FieldVisitor& f) override {
        f("offset", offset);
        f("smoothnees", smoothnees);
        f("FollowPlayer", FollowPlayer);
    }

    // The camera node's world position.
    Vector3 Position() const;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace hm
