// The canvases of the interface, drawn by the OpenGL renderer from the plain items the UI
// hands over (canvas_draw_items.hpp): fans of colour, the built-in "circle", "ring", "star"
// and "hand" sprites, and letters of the game's font. World-space canvases are drawn inside each
// camera's view; screen-space ones (overlay and camera) over the whole picture in rising
// sorting order. Within a canvas the items come in drawing order, so later ones lie on top.
#pragma once

#include <vector>

#include "platform/render/gl_api.hpp"

#include "platform/core/matrix4.hpp"
#include "platform/render/canvas_draw_items.hpp"
#include "platform/render/frame_damage.hpp"
#include "platform/render/gl_mesh.hpp"
#include "platform/render/gl_program.hpp"

namespace hm {

class Scene;

class GlCanvasPass {
public:
    GlCanvasPass() = default;
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    bool Build();
    // Finds this frame's canvases and what they show.
    void Collect(const std::vector<Scene*>& scenes);
    // What Collect found: the world-space groups and the screen-space ones, in drawing order.
    const std::vector<CanvasDrawGroup>& world() const { return world_; }
    const std::vector<CanvasDrawGroup>& screen() const { return screen_; }
    // The world-space canvases, seen through a camera (depth tested against the world).
    void DrawWorld(const Matrix4& viewProjection, GlMeshCache& meshes);
    // The overlay and camera canvases over everything, on a target of this many pixels. With
    // `shapeRects` (where each shape with a node lies, in drawing order), the shapes wholly
    // outside `part` are left out.
    void DrawScreen(int width, int height, GlMeshCache& meshes, const PixelRect& part = {},
                    const std::vector<PixelRect>* shapeRects = nullptr);

private:
    void DrawGroup(const CanvasDrawGroup& group, const Matrix4& viewProjection, GlMeshCache& meshes,
                   const PixelRect& part = {}, const std::vector<PixelRect>* shapeRects = nullptr,
                   std::size_t* shapeIndex = nullptr);
    GLuint TextureFor(CanvasTexture texture);

    GlProgram program_;
    GLuint white_ = 0, circle_ = 0, ring_ = 0, star_ = 0, hand_ = 0, edge_ = 0, glow_ = 0, font_ = 0;
    bool fontTried_ = false;
    std::vector<CanvasDrawGroup> world_, screen_;
};

}  // namespace hm
