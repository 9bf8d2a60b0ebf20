// The off-screen targets of the renderer: the frame (colour and depth, multisampled when
// asked, resolved into a plain colour buffer that can be read back) and the sun's shadow map.
#pragma once

#include "platform/render/gl_api.hpp"

#include "platform/core/screen.hpp"
#include "platform/render/image.hpp"

namespace hm {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Makes the target this size (if it is not already) and binds it for drawing.
    bool Begin(int width, int height, int samples);
    // Resolves the multisampled picture into the readable colour buffer.
    void Resolve();
    // The resolved picture, rows from the top.
    Image Read() const;
    // Copies the resolved picture into `area` of the default framebuffer (the window); the rest
    // of the window (the bars beside a played area) is black.
    void BlitToWindow(const PlayedArea& area, int windowWidth, int windowHeight) const;
    // Copies the resolved picture, scaled, into `other`'s drawing buffer (not multisampled).
    void BlitInto(const GlFrameTarget& other) const;
    int width() const { return width_; }
    int height() const { return height_; }
    // Rises each time the buffers are made anew (their picture is then lost).
    unsigned generation() const { return generation_; }

private:
    void Release();
    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned generation_ = 0;
    GLuint drawFramebuffer_ = 0, drawColor_ = 0, drawDepth_ = 0;
    GLuint resolvedFramebuffer_ = 0, resolvedColor_ = 0;
};

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Binds the map for the depth pass, clearing it; makes it on first use.
    bool Begin(int size);
    // Binds the map as it is, to draw over part of it.
    bool Bind();
    // Binds the map holding a copy of `other` (of the same size), to draw more casters into.
    bool BeginFrom(const GlShadowMap& other);
    // The same, copying only the texels {x, y, width, height} (the rest is left as it is).
    bool BeginFrom(const GlShadowMap& other, int x, int y, int width, int height);
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    bool Make(int size);
    int size_ = 0;
    bool broken_ = false;  // the driver refused the map once: shadows stay off
    GLuint framebuffer_ = 0, texture_ = 0;
};

}  // namespace hm
