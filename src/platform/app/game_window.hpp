// GameWindow: the SDL window the game draws in, with its OpenGL ES 3.0 context (WebGL 2 in a
// browser, where the window is the page's canvas) and the renderer; everything is released in
// reverse order. Both drawing shells (the desktop's window and the browser's page) open one.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/window_events.hpp"
#include "platform/render/gl_renderer.hpp"

struct SDL_Window;

namespace hm {

struct CommandLine;
class Scene;

// What a frame draws: the active scene, then the persistent one (the music player, overlays).
std::vector<Scene*> DrawnScenes();

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False, after one line on stderr, when the window, its context or the shaders fail.
    bool Open(const CommandLine& options);
    WindowSize Size() const;
    // Follows the game's wish (F11, --fullscreen).
    void ApplyFullScreen();
    void ApplySwapInterval();
    void Present();

    SDL_Window* window() const { return window_; }
    std::unique_ptr<GlRenderer> renderer;

private:
    bool Fail(const char* what);
    // The same picture as the desktop entry's icon; a window without one is still a window.
    void ShowIcon();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool sdlStarted_ = false;
    int swapInterval_ = -1;
    int windowedWidth_ = 1, windowedHeight_ = 1;  // the size to return to from full screen
};

}  // namespace hm
