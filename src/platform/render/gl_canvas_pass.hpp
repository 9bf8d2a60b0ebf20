// The canvases of the interface, drawn by the OpenGL renderer: images (plain, filled from a
// side or radially, or with the built-in "circle" and "ring" sprites) and text labels in the
// game's font. World-space canvases are drawn inside each camera's view; screen-space ones
// (overlay and camera) over the whole picture in rising sorting order. Within a canvas the
// elements are drawn in the order of the node tree, so later ones lie on top.
#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "platform/core/matrix4.hpp"
#include "platform/render/gl_mesh.hpp"
#include "platform/render/gl_program.hpp"

namespace hm {

class Scene;
class Canvas;
namespace ui {
class Graphic;
}

class GlCanvasPass {
public:
    GlCanvasPass() = default;
    ~GlCanvasPass();
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    bool Build();
    // Finds this frame's canvases and what they show.
    void Collect(const std::vector<Scene*>& scenes);
    // The world-space canvases, seen through a camera (depth tested against the world).
    void DrawWorld(const Matrix4& viewProjection, GlMeshCache& meshes);
    // The overlay and camera canvases over everything, on a target of this many pixels.
    void DrawScreen(int width, int height, GlMeshCache& meshes);

private:
    struct Group {
        const Canvas* canvas = nullptr;  // the canvas that decides the group's order and mode
        std::vector<const ui::Graphic*> graphics;
    };
    void DrawGroup(const Group& group, const Matrix4& viewProjection, GlMeshCache& meshes);
    GLuint TextureFor(const ui::Graphic& graphic);

    GlProgram program_;
    GLuint white_ = 0, circle_ = 0, ring_ = 0, star_ = 0, font_ = 0;
    bool fontTried_ = false;
    std::vector<Group> world_, screen_;
};

}  // namespace hm
