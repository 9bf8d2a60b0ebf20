// One shot as a player takes it: how long to wait behind cover, which shape and special modes
// to pick on the HUD, where to drag the floating joystick and how long to hold the aim before
// letting go. Turned into the events of an input script, so every verdict about it comes from
// the game playing that script.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"

namespace hm::solver {

// The HUD's shape selector steps through these in this order with every tap.
enum class ShotShape : int { Straight = 0, Bounce = 1, CurveLeft = 2, CurveRight = 3 };
constexpr int kShotShapeCount = 4;

const char* ShotShapeName(ShotShape shape);  // "straight", "bouncing", "curve_left", "curve_right"
// The HUD node under Level/Canvas/Hud/Trajectory that shows this shape (and steps on when tapped).
const char* ShotShapeNode(ShotShape shape);

struct Shot {
    int wait = 0;             // frames from the moment the player is ready to the press
    float angleDegrees = 90;  // the aim on the ground: 0 is +x, 90 is +z (the joystick's up)
    float length = 1;         // the drag in joystick radii from the press point
    int hold = 30;            // frames from the full drag to the release
    ShotShape shape = ShotShape::Straight;
    bool silenced = false;
    bool super = false;
    bool slowMotion = false;

    bool UsesSpecial() const { return shape != ShotShape::Straight || silenced || super || slowMotion; }
    Json ToJson() const;
    static Shot FromJson(const Json& json);
};

// Where the press lands on the 540×960 screen, and how far one joystick radius reaches.
constexpr float kPressX = 270;
constexpr float kPressY = 300;
constexpr float kJoystickRadiusPixels = 100;

// What the HUD shows when the player gets ready: the selector's shape and the armed modes stay
// as the last shot left them, so a shot taps only what it changes.
struct HudState {
    ShotShape shownShape = ShotShape::Straight;
    bool silenceArmed = false;
    bool superArmed = false;

    Json ToJson() const;
    static HudState FromJson(const Json& json);
};

// The input events of `shot` taken from frame `readyFrame` on (the first frame the player may
// act): the taps on the HUD, the press, the drag in two steps and the release. Returns the
// release frame through `releaseFrame`.
std::vector<Json> ShotEvents(const Shot& shot, long readyFrame, const HudState& hud, long& releaseFrame);

// Frames from the press to the full drag: the drag arrives in two steps, as a finger's does.
constexpr int kDragFrames = 4;

}  // namespace hm::solver
