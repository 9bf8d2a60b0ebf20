/*
 * Opens the SDL window with its OpenGL context and renderer, then keeps full screen and the swap
 * interval in step with what the game asks for. Open has to succeed first, because sizing, mode
 * changes and presenting all use the window and renderer it leaves in the members. When a step of
 * Open fails, whatever was already made stays in those members and the destructor releases it.
 */
#include "platform/app/game_window.hpp"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/app/application.hpp"
#include "platform/app/command_line.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/gl_api.hpp"
#include "platform/render/image.hpp"

namespace hm {
namespace {
constexpr const char* kIconFile = "icons/harrowmark.png";  // in the asset folder, rendered by the game
}  // namespace

// The list is never empty: with no active scene it holds just the persistent one. The pointers are
// borrowed, not owned.
std::vector<Scene*> DrawnScenes() {
    std::vector<Scene*> scenes;
    if (Scene* active = SceneManager::GetActiveScene()) scenes.push_back(active);
    scenes.push_back(&SceneManager::PersistentScene());
    return scenes;
}

GameWindow::~GameWindow() {
    // As a member, the renderer would otherwise be destroyed after this body, when the context is
    // already gone; resetting it first lets it release its GL objects while the context still
    // exists.
    renderer.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(const CommandLine& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("cannot start the video system");
    sdlStarted_ = true;
    windowedWidth_ = o.width;
    windowedHeight_ = o.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // OpenGL ES 3.0 first, as on a phone; desktop OpenGL 3.3 where ES is missing.
    for (bool es : {true, false}) {
        // SDL needs these attributes before the window is created, so a failed context costs the
        // window too, and the second pass builds a new one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own target
        window_ = SDL_CreateWindow("Harrowmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window_) return Fail("cannot open the window");
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        SDL_DestroyWindow(window_);
        // Cleared so that the destructor cannot destroy the same window twice.
        window_ = nullptr;
    }
    if (!context_) return Fail("cannot create an OpenGL ES 3.0 context");
    ShowIcon();
    renderer = std::make_unique<GlRenderer>();
    if (!renderer->valid()) return Fail("the renderer's shaders do not build on this GPU");
    Log::Info(std::string("window: drawing with ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")");
    return true;
}

void GameWindow::ShowIcon() {
    const std::string path = AssetDatabase::FullPath(kIconFile);
    Image icon = ReadImageFile(path);
    if (icon.empty()) {
        Log::Info("window: no icon in " + path);
        return;
    }
    // The surface borrows the icon's pixels, with rows of width * 4 bytes (256 for 64 pixels). SDL
    // copies the picture when the icon is set, so both may go when this method ends.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

WindowSize GameWindow::Size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
    SDL_GL_GetDrawableSize(window_, &s.drawableWidth, &s.drawableHeight);
    return s;
}

void GameWindow::ApplyFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full == Screen::fullScreen()) return;
    // Still windowed here, so this is the last chance to record the size that leaving full screen
    // restores.
    if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, Screen::fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nothing gives the window its size back: ask for it.
    if (full) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void GameWindow::ApplySwapInterval() {
    const int wanted = Application::vSyncCount();
    if (wanted == swapInterval_) return;
    swapInterval_ = wanted;
    // A positive count becomes interval 1, so a count of 2 still waits for one refresh. The field
    // starts at -1, so a first wish for 0 also reaches SDL.
    SDL_GL_SetSwapInterval(wanted > 0 ? 1 : 0);
}

void GameWindow::Present() {
    const WindowSize s = Size();
    renderer->Present(PlayedAreaOf(s), s.drawableWidth, s.drawableHeight);
    SDL_GL_SwapWindow(window_);
}

bool GameWindow::Fail(const char* what) {
    std::fprintf(stderr, "harrowmark: %s: %s\n", what, SDL_GetError());
    return false;
}

}  // namespace hm
