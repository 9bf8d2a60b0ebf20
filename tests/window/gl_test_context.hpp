// A hidden SDL window with an OpenGL ES 3.0 context and a renderer without multisampling, so
// the tests can draw a scene and read exact pixels back.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/scene_loader.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/gl_renderer.hpp"

namespace hm::testing_gl {

class GlTestContext {
public:
    GlTestContext(int width, int height);
    ~GlTestContext();
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    GlRenderer* renderer() const { return renderer_.get(); }

    // Draws the scene (and the persistent one) and reads the frame back.
    Image Draw(Scene& scene);
    int width() const { return width_; }
    // What the last Draw asked of the GPU.
    const DrawCounts& counts() const { return renderer_->LastCounts(); }
    int height() const { return height_; }

private:
    int width_, height_;
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::string error_;
};

// The pixel under a screen point given from the bottom-left, as the camera reports them.
Color PixelAtScreen(const Image& image, Vector3 screenPoint);

}  // namespace hm::testing_gl
