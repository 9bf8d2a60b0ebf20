/*
 * Builds a hidden window, its OpenGL context and a renderer in that order, stopping at the first
 * step that fails with the reason in error_. Because ok() looks only at renderer_, it is false
 * after a stop at any step, and Draw, which uses renderer_ unchecked, may be called only when ok()
 * is true. The destructor takes the three down in reverse.
 */
#include "window/gl_test_context.hpp"

#include <SDL.h>

#include <cmath>

#include "platform/assets/scene_manager.hpp"
#include "platform/core/screen.hpp"

namespace hm::testing_gl {

GlTestContext::GlTestContext(int width, int height) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no video: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("Harrowmark test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    window_ = window;
    if (!window) {
        error_ = std::string("no window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window);
    if (!context_) {
        error_ = std::string("no context: ") + SDL_GetError();
        return;
    }
    GlRendererOptions options;
    options.samples = 0;
    renderer_ = std::make_unique<GlRenderer>(options);
    if (!renderer_->valid()) {
        renderer_.reset();
        error_ = "the shaders do not build";
    }
    Screen::SetSize(width, height);
}

GlTestContext::~GlTestContext() {
    // Member destructors run after this body, so the renderer is released here, while its context
    // still exists.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Image GlTestContext::Draw(Scene& scene) {
    Screen::SetSize(width_, height_);
    renderer_->DrawFrame({&scene, &SceneManager::PersistentScene()}, width_, height_);
    return renderer_->ReadFrame();
}

Color PixelAtScreen(const Image& image, Vector3 screenPoint) {
    const int x = static_cast<int>(std::floor(screenPoint.x));
    // Screen points count up from the bottom and image rows down from the top: at height 480, y
    // 0.5 is row 479.
    const int y = image.height - 1 - static_cast<int>(std::floor(screenPoint.y));
    return image.PixelAt(x, y);
}

}  // namespace hm::testing_gl
