// RenderBackend: what draws a frame of the game's scenes. The window shell uses the
// OpenGL renderer; headless runs use the null one, so the simulation is the same in both.
#pragma once

#include <vector>

#include "platform/render/image.hpp"

namespace hm {

class Scene;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the scenes (the active one first, then the persistent one) into a target of
    // this many pixels.
    virtual void DrawFrame(const std::vector<Scene*>& scenes, int width, int height) = 0;
    // The frame last drawn, or an empty image.
    virtual Image ReadFrame() = 0;
};

class NullRenderBackend : public RenderBackend {
public:
    void DrawFrame(const std::vector<Scene*>&, int, int) override {}
    Image ReadFrame() override { return {}; }
};

}  // namespace hm
