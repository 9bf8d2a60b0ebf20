// The reference screen: the 540 × 960 portrait space that input scripts and stored level
// proofs are written in. A point of it reaches the real screen the way the game's canvas is
// scaled: multiplied by the canvas's scale factor and centred on the safe area, so a drag of
// 40 reference units is 40 canvas units on every phone and window, and a script plays the same
// game at 540 × 960, 1080 × 2400 or on a tablet. The window shell, the headless shell and a
// browser shell all read scripts through here.
#pragma once

#include "platform/core/math.hpp"

namespace hm {

class Scene;

namespace ReferenceScreen {

inline constexpr Vector2 kSize{540, 960};

// Screen pixels per reference unit: the scale factor of the first root screen-space canvas
// that scales with the screen in the active scene (or the persistent one); without one, the
// reference expanded to fit the screen.
float Scale();
// Where a reference point lands on the screen (pixels from the lower-left corner).
Vector2 ToScreen(Vector2 reference);
// A reference offset (a drag's length) in screen pixels.
Vector2 OffsetToScreen(Vector2 offset);

}  // namespace ReferenceScreen
}  // namespace hm
