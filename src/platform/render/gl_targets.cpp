/*
 * Holds the off-screen GL surfaces the renderer draws into: a colour frame with depth and stencil,
 * optionally multisampled, and a depth-only shadow map. A frame goes through Begin, then the
 * drawing, then Resolve. Reading it back or copying it on takes the resolved colour, so without
 * Resolve a multisampled frame would yield stale pixels. Both classes keep their GL objects from
 * call to call and remake them when the requested shape changes. The calls, destructors included,
 * need the GL context that made the objects to be current.
 */
#include "platform/render/gl_targets.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/log.hpp"

namespace hm {

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
    // Without multisampling both members hold the same framebuffer name, which the next line then
    // deletes once.
    if (drawFramebuffer_ && drawFramebuffer_ != resolvedFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    if (resolvedFramebuffer_) glDeleteFramebuffers(1, &resolvedFramebuffer_);
    GLuint renderbuffers[] = {drawColor_, drawDepth_, resolvedColor_};
    for (GLuint rb : renderbuffers)
        if (rb) glDeleteRenderbuffers(1, &rb);
    drawFramebuffer_ = drawColor_ = drawDepth_ = resolvedFramebuffer_ = resolvedColor_ = 0;
    width_ = height_ = 0;
}

// Leaves the target bound with a matching viewport but does not clear it, so an unchanged shape
// keeps its old pixels. Sizes below 1 become 1, since a framebuffer with empty attachments is
// incomplete.
bool GlFrameTarget::Begin(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamping comes before the comparison below: a request for 8 where the limit is 4 is stored
    // as 4 and matches next time, instead of rebuilding the target every frame. Requests of 1 or
    // less become 0.
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (width != width_ || height != height_ || samples != samples_ || !resolvedFramebuffer_) {
        Release();
        // A new value tells that the storage was remade and earlier contents are gone.
        ++generation_;
        width_ = width;
        height_ = height;
        samples_ = samples;
        glGenRenderbuffers(1, &resolvedColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &resolvedFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor_);
        if (samples_ > 1) {
            glGenRenderbuffers(1, &drawColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
            glGenFramebuffers(1, &drawFramebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
        } else {
            drawFramebuffer_ = resolvedFramebuffer_;
        }
        glGenRenderbuffers(1, &drawDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
        if (samples_ > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        // The draw framebuffer is the one bound here on either path, so depth goes where the
        // drawing happens.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: cannot make a frame target of " + std::to_string(width) + "x" + std::to_string(height));
            // Zeroed names make the read and copy methods return early, and make the next Begin
            // try again.
            Release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

// Leaves different framebuffers bound for reading and drawing, so bind a target again before
// drawing more.
void GlFrameTarget::Resolve() {
    if (!resolvedFramebuffer_ || drawFramebuffer_ == resolvedFramebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Image GlFrameTarget::Read() const {
    if (!resolvedFramebuffer_) return {};
    // Four bytes per pixel; widening before multiplying keeps large sizes from overflowing int.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    return Image::FromBottomUpRows(width_, height_, std::move(rows));
}

void GlFrameTarget::BlitToWindow(const PlayedArea& area, int windowWidth, int windowHeight) const {
    if (!resolvedFramebuffer_) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // An area smaller than the window leaves bars, such as 50 pixels above and below a 900-high
    // area centred in 1000. They are cleared to black before the copy, which would otherwise be
    // erased.
    if (area.width != windowWidth || area.height != windowHeight) {
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    const bool sameSize = area.width == width_ && area.height == height_;
    glBlitFramebuffer(0, 0, width_, height_, area.x, area.y, area.x + area.width, area.y + area.height,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
}

void GlFrameTarget::BlitInto(const GlFrameTarget& other) const {
    if (!resolvedFramebuffer_ || !other.drawFramebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.drawFramebuffer_);
    const bool sameSize = other.width_ == width_ && other.height_ == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    // Binds the destination for both reading and drawing, so later draws land on top of the copy.
    // The viewport is left as it was.
    glBindFramebuffer(GL_FRAMEBUFFER, other.drawFramebuffer_);
}

GlShadowMap::~GlShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

// The clear only takes effect while depth writes are enabled.
bool GlShadowMap::Begin(int size) {
    if (!Make(size)) return false;
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

// Resumes drawing over the depth already stored; fails if no map has been made yet.
bool GlShadowMap::Bind() { return framebuffer_ && Make(size_); }

bool GlShadowMap::BeginFrom(const GlShadowMap& other) { return BeginFrom(other, 0, 0, other.size_, other.size_); }

// Starts this map from a rectangle of another's depth, taking the same size so texels line up one
// to one. Texels outside the rectangle are neither copied nor cleared. An empty rectangle still
// succeeds, with this map bound.
bool GlShadowMap::BeginFrom(const GlShadowMap& other, int x, int y, int width, int height) {
    if (!other.framebuffer_ || !Make(other.size_)) return false;
    if (width <= 0 || height <= 0) return true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

bool GlShadowMap::Make(int size) {
    // One failure is final: later calls return false for any size, so the error is logged once.
    if (broken_) return false;
    if (size != size_ || !framebuffer_) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
        size_ = size;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Linear filtering together with the compare mode makes each shader lookup a blend of
        // neighbouring depth tests, which the soft shadow taps rely on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup gives 1, lit, where the fragment is no farther from the light than the stored
        // depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        // There is no colour attachment, so colour output and reads are switched off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: cannot make a shadow map of " + std::to_string(size) + " texels; shadows are off");
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteTextures(1, &texture_);
            framebuffer_ = texture_ = 0;
            broken_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    return true;
}

}  // namespace hm
