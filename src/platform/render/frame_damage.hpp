// FrameDamage: the part of the picture that changed since the last frame. An idle menu moves
// one breathing character and nothing else; a level whose camera stands still moves its guards,
// their cones and a few labels. The renderer draws again only the rectangle around what
// changed (every pass, clipped to it) and keeps the rest of the last picture, which is what a
// full redraw would have drawn there, pixel for pixel.
//
// A frame is compared with the last one by what it draws: each camera's look (its view, the
// sun, the shadow map's view), each mesh drawn with its transform and material, each shadow
// caster, and each shape of the canvases. A mesh that moved damages where it was and where it
// is; a shadow caster that moved damages where its shadow can fall (its box swept along the
// sun's rays past everything in view); a change of a camera's look, of the picture's size or of
// the order of what did not change damages the whole picture. No GL here.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/matrix4.hpp"
#include "platform/render/canvas_draw_items.hpp"
#include "platform/render/draw_list.hpp"

namespace hm {

// Pixels from the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    long area() const { return empty() ? 0 : static_cast<long>(width) * height; }
    bool operator==(const PixelRect&) const = default;
    void Unite(const PixelRect& other);
    bool Intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// What lights and frames one camera's picture: when any of it changes, all of it changes.
struct ViewLook {
    const void* camera = nullptr;
    Matrix4 viewProjection;
    Vector3 eye;
    Color background;
    float fogEnd = 0;
    bool drawsSky = false;
    Vector3 sunTravel;  // the way the sun's light travels
    Color sunLight, ambient;
    int shadowMode = 0;  // 0 none
    float shadowStrength = 0;
    Matrix4 shadowMatrix;
    int shadowMapSize = 0;
    float shadowTexelWorld = 0;  // one texel of the shadow map, in world units
    bool operator==(const ViewLook&) const;
};

class FrameDamage {
public:
    FrameDamage();
    ~FrameDamage();

    // Starts a frame of `frameWidth` x `frameHeight` pixels whose 3D views are drawn at
    // `viewWidth` x `viewHeight` and stretched over it. `keptPicture`: the last frame's
    // picture is still in the targets (false after they were made anew: all is damaged).
    void Begin(int frameWidth, int frameHeight, int viewWidth, int viewHeight, bool keptPicture);
    // One camera's view, in drawing order, with the world-space canvases drawn in it.
    void AddView(const ViewLook& look, const DrawList& list, const std::vector<CanvasDrawGroup>& worldCanvases);
    // The canvases drawn over the whole picture, in drawing order.
    void AddScreenCanvases(const std::vector<CanvasDrawGroup>& groups);
    // What to draw again: in the frame's pixels, and in the 3D view's pixels (the frame's rect
    // grown by what stretching the view reads around it). Both empty when nothing changed.
    PixelRect FrameRect() const;
    PixelRect ViewRect() const;
    // Where this frame's screen canvas shapes lie (those with a node, in drawing order).
    const std::vector<PixelRect>& ScreenShapeRects() const;
    // Ends the frame: the next one is compared with what this one drew.
    void End();
    // The next frame is damaged whole (a target was lost, a pass failed).
    void Forget();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The pixels of a `width` x `height` picture that a world box covers seen through
// `viewProjection`, grown by `margin` pixels (what lies behind the eye covers nothing).
PixelRect PixelsOf(const WorldBounds& box, const Matrix4& viewProjection, int width, int height, int margin = 1);

}  // namespace hm
