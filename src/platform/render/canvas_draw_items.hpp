// What the interface shows, as the UI hands it to the renderer: plain shapes lying on the
// planes of nodes, grouped by the canvas that orders them. The renderer draws them without
// knowing which widget made them; the UI registers the source that collects them.
#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/text_layout.hpp"

namespace hm {

class Camera;
class Node;
class Scene;

// The built-in textures a shape may show.
enum class CanvasTexture { White, Circle, Ring, Star, Hand, Edge, Glow, Font };

struct CanvasDrawItem {
    CanvasTexture texture = CanvasTexture::White;
    const Node* node = nullptr;  // the shapes lie in its local x-y plane
    Color color = Color::white();
    // An image: a convex fan of points in the node's plane, and the rectangle of that plane
    // the texture spans (a sprite covers its element's rectangle).
    std::vector<Vector2> fan;
    Vector2 textureOrigin;
    Vector2 textureSize;
    // A text: its letters, each a quad of the font's atlas.
    std::vector<GlyphQuad> glyphs;
};

// The shapes of one canvas that orders them, in drawing order (later ones on top).
struct CanvasDrawGroup {
    const void* canvas = nullptr;  // which canvas: groups of one canvas follow each other
    bool screenSpace = false;      // over the whole picture; else inside each camera's view
    int sortingOrder = 0;          // screen groups are drawn in rising order
    const Camera* camera = nullptr;  // a screen group seen through this camera, else in pixels
    std::vector<CanvasDrawItem> items;
};

// The groups of every canvas of these scenes: screen groups in rising sorting order, world
// groups in the scenes' order.
using CanvasDrawSource = std::vector<CanvasDrawGroup> (*)(const std::vector<Scene*>& scenes);
bool SetCanvasDrawSource(CanvasDrawSource source);
// Nothing when no UI registered a source.
std::vector<CanvasDrawGroup> CollectCanvasDrawGroups(const std::vector<Scene*>& scenes);

}  // namespace hm
