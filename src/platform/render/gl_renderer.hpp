// GlRenderer: the OpenGL ES 3.0 render backend of the window. Each frame, for every camera in
// rising depth order: the sky, the sun's shadow map (when the quality setting and the light
// allow it), the opaque pass, the see-through pass; then the canvases on top. The frame is
// drawn into an off-screen target, so the last frame can always be read back (screenshots,
// tests), and then copied to the window.
#pragma once

#include <memory>

#include "platform/render/draw_counts.hpp"
#include "platform/render/render_backend.hpp"

namespace hm {

struct GlRendererOptions {
    int shadowMapSize = 2048;
    float shadowDistance = 40;  // world units from the camera
    // Multisampling of the frame; 0 or 1 for none, below 0 for the default: 4 on a GPU, none
    // on a software rasteriser, where each sample costs its full price.
    int samples = -1;
};

class GlRenderer : public RenderBackend {
public:
    // Needs a current OpenGL (ES) 3 context. Check valid() before use: false when a shader
    // does not build or the frame target cannot be made (logged).
    explicit GlRenderer(GlRendererOptions options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool valid() const;
    void DrawFrame(const std::vector<Scene*>& scenes, int width, int height) override;
    Image ReadFrame() override;
    // Copies the last frame to the default framebuffer (the window), scaled to its size.
    void Present(int windowWidth, int windowHeight);
    // What the last DrawFrame asked of the GPU.
    const DrawCounts& LastCounts() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace hm
