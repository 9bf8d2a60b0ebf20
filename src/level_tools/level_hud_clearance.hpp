// The HUD keeps clear of the play: on the screens a level is made for (a 9:16 phone and a
// tall 9:20 one), no point where the player hides or a guard's head starts may lie under one
// of the HUD's controls, or the player could neither see it nor aim at it without pressing a
// button. The level checker asks this for every level; these are its pieces, pure geometry
// over a loaded scene that has not been woken.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/rect.hpp"

namespace hm {

class Camera;

// The screen shapes the HUD is checked on, as width over height.
struct LevelScreen {
    const char* name;  // "9:16"
    float aspect;
};
inline constexpr LevelScreen kLevelScreens[] = {{"9:16", 9.0f / 16.0f}, {"9:20", 9.0f / 20.0f}};

// A control of the HUD (a button, a slider, or a counter or group of buttons pinned to a point
// of the screen) as it is laid out when the level starts, in fractions of the screen (0, 0 the
// lower-left corner).
struct HudControl {
    std::string path;
    Rect rect;
};

// The HUD's controls shown at the level's start (active, not shrunk to nothing) on a screen of
// this shape, laid out by their anchors against the canvas's scale rule.
std::vector<HudControl> HudControlsAtStart(const Scene& scene, float aspect);

// Where a camera standing at `eye` (with its own rotation and lens, widened as it widens on a
// screen narrower than its narrowestAspect) shows a world point, in fractions of a screen of
// this shape; none behind it or outside its clip range.
bool ScreenFractionOf(const Camera& camera, Vector3 eye, Vector3 world, float aspect, Vector2& out);

// The control the screen point lies under (with a margin, in fractions of the screen's width),
// or null.
const HudControl* ControlOver(const std::vector<HudControl>& controls, Vector2 point, float aspect);

}  // namespace hm
