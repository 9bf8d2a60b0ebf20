// Building the services' own screens in code: a full-screen overlay canvas kept across scene
// loads (drawn over the game and taking its presses), and stretched rectangles, shapes and
// labels inside it. Positions are anchor fractions of the parent, so the layout fits any
// screen; the canvas scales from a 540×960 portrait reference.
#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/ui/text.hpp"

namespace hm {

class Node;
class Scene;

namespace ui {
class Image;
class Text;
}  // namespace ui

// Drawn over every canvas of the game (the HUD's and the menu's orders are far below).
constexpr int kServicesOverlayOrder = 1000;

// A root screen-space canvas in the persistent scene.
Node* CreateOverlayCanvas(const std::string& name, int sortingOrder = kServicesOverlayOrder);

// A rectangle spanning [anchorMin, anchorMax] of its parent.
Node* AddRect(Node& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax);
// The same with an image: a plain colour, or the built-in "circle" and "ring" sprites.
ui::Image* AddImage(Node& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Color color,
                    const std::string& sprite = "");
// A label that does not take presses.
ui::Text* AddLabel(Node& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                   const std::string& text, int fontSize, Color color,
                   ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter);

}  // namespace hm
