/*
 * Turns a planned shot into the timed events of an input script, and carries shots and HUD states
 * through JSON. ShotEvents does the main work: it first taps the HUD from the state it shows to
 * the state the shot wants, then presses, drags and releases the joystick. One running frame
 * counter orders the events, so each tap moves the press and the release one frame later.
 */
#include "solver/shot.hpp"

#include <cmath>

namespace hm::solver {
namespace {

constexpr const char* kHud = "Level/Canvas/Hud/";

Json Tap(long frame, const std::string& node) {
    return Json{{"frame", frame}, {"type", "tap"}, {"node", std::string(kHud) + node}};
}

// The rounding is done in double so the script stays short: a 45 degree drag of length 1 ends at x
// 340.7107, written as 340.71.
Json Pointer(long frame, const char* type, float x, float y) {
    // Hundredths of a pixel: fine enough for a head far away, short enough to read.
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return Json{{"frame", frame}, {"type", type}, {"x", round(x)}, {"y", round(y)}};
}

// Wraps in both directions, since % keeps the sign in C++: 4 gives 0, and -1 gives -1, then 3
// after the added count.
ShotShape ShapeFromInt(int value) {
    const int wrapped = ((value % kShotShapeCount) + kShotShapeCount) % kShotShapeCount;
    return static_cast<ShotShape>(wrapped);
}

}  // namespace

const char* ShotShapeName(ShotShape shape) {
    switch (shape) {
        case ShotShape::Straight: return "straight";
        case ShotShape::Bounce: return "bouncing";
        case ShotShape::CurveLeft: return "curve_left";
        case ShotShape::CurveRight: return "curve_right";
    }
    // Reached only by a value outside the enum.
    return "straight";
}

const char* ShotShapeNode(ShotShape shape) {
    switch (shape) {
        case ShotShape::Straight: return "Trajectory/Linear";
        case ShotShape::Bounce: return "Trajectory/Reflected";
        case ShotShape::CurveLeft: return "Trajectory/CurvedLeft";
        case ShotShape::CurveRight: return "Trajectory/CurvedRight";
    }
    return "Trajectory/Linear";
}

Json Shot::ToJson() const {
    return Json{{"wait", wait},           {"angle", angleDegrees},  {"length", length},
                {"hold", hold},           {"shape", static_cast<int>(shape)}, {"silenced", silenced},
                {"super", super},         {"slow_motion", slowMotion}};
}

// Absent keys take the same defaults as the struct's own fields; the key names must stay in step
// with ToJson.
Shot Shot::FromJson(const Json& json) {
    Shot shot;
    shot.wait = json.value("wait", 0);
    shot.angleDegrees = json.value("angle", 90.0f);
    shot.length = json.value("length", 1.0f);
    shot.hold = json.value("hold", 30);
    shot.shape = ShapeFromInt(json.value("shape", 0));
    shot.silenced = json.value("silenced", false);
    shot.super = json.value("super", false);
    shot.slowMotion = json.value("slow_motion", false);
    return shot;
}

Json HudState::ToJson() const {
    return Json{{"shape", static_cast<int>(shownShape)}, {"silence", silenceArmed}, {"super", superArmed}};
}

HudState HudState::FromJson(const Json& json) {
    HudState hud;
    hud.shownShape = ShapeFromInt(json.value("shape", 0));
    hud.silenceArmed = json.value("silence", false);
    hud.superArmed = json.value("super", false);
    return hud;
}

// Example: ready at frame 100, wait 10, the selector on Bounce and a Straight shot wanted. Taps
// fall on 110, 111 and 112, the press on 113, the drags on 115 and 117, and with hold 30 the
// release on 147.
std::vector<Json> ShotEvents(const Shot& shot, long readyFrame, const HudState& hud, long& releaseFrame) {
    std::vector<Json> events;
    long frame = readyFrame + shot.wait;
    // One tap a frame: each tap on the selector shows the next shape, whose node the next tap hits.
    for (ShotShape shown = hud.shownShape; shown != shot.shape; shown = ShapeFromInt(static_cast<int>(shown) + 1))
        events.push_back(Tap(frame++, ShotShapeNode(shown)));
    // A tap goes out only where the wanted and the armed state differ, so it also disarms a mode
    // left on.
    if (shot.silenced != hud.silenceArmed) events.push_back(Tap(frame++, "ButtonSilence/button"));
    if (shot.super != hud.superArmed) events.push_back(Tap(frame++, "ButtonSuperBullet/button"));
    // HudState keeps no flag for slow motion, so it is tapped for each shot that wants it.
    if (shot.slowMotion) events.push_back(Tap(frame++, "Slowotion/button"));

    const float radians = shot.angleDegrees * static_cast<float>(M_PI) / 180.0f;
    // At 90 degrees and length 1 the drag runs from (270, 300) to (270, 400), with its first step
    // at (270, 350).
    const float reach = shot.length * kJoystickRadiusPixels;
    const float x = kPressX + reach * std::cos(radians);
    const float y = kPressY + reach * std::sin(radians);
    events.push_back(Pointer(frame, "down", kPressX, kPressY));
    events.push_back(Pointer(frame + kDragFrames / 2, "drag", (kPressX + x) / 2, (kPressY + y) / 2));
    events.push_back(Pointer(frame + kDragFrames, "drag", x, y));
    releaseFrame = frame + kDragFrames + shot.hold;
    events.push_back(Pointer(releaseFrame, "up", x, y));
    return events;
}

}  // namespace hm::solver
