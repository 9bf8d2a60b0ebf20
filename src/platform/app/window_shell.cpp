#include "platform/app/window_shell.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/app/application.hpp"
#include "platform/app/command_line.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/fixed_step_loop.hpp"
#include "platform/app/input_script.hpp"
#include "platform/app/shell.hpp"
#include "platform/app/simulated_display.hpp"
#include "platform/app/window_events.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/frame_stats.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_settings.hpp"

namespace hm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;
constexpr int kDisplayAttempts = 10;
constexpr auto kDisplayRetryPause = std::chrono::milliseconds(100);
constexpr const char* kIconFile = "icons/harrowmark.png";  // in the asset folder, rendered by the game

std::vector<Scene*> DrawnScenes() {
    std::vector<Scene*> scenes;
    if (Scene* active = SceneManager::GetActiveScene()) scenes.push_back(active);
    scenes.push_back(&SceneManager::PersistentScene());
    return scenes;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The SDL window with its GL context; everything is released in reverse order.
class GameWindow {
public:
    ~GameWindow() {
        renderer.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const CommandLine& o) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("cannot start the video system");
        sdlStarted_ = true;
        windowedWidth_ = o.width;
        windowedHeight_ = o.height;
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // OpenGL ES 3.0 first, as on a phone; desktop OpenGL 3.3 where ES is missing.
        for (bool es : {true, false}) {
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

    // The same picture as the desktop entry's icon; a window without one is still a window.
    void ShowIcon() {
        const std::string path = AssetDatabase::FullPath(kIconFile);
        Image icon = ReadImageFile(path);
        if (icon.empty()) {
            Log::Info("window: no icon in " + path);
            return;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                  icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    WindowSize Size() const {
        WindowSize s;
        SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
        SDL_GL_GetDrawableSize(window_, &s.drawableWidth, &s.drawableHeight);
        return s;
    }

    // Follows the game's wish (F11, --fullscreen).
    void ApplyFullScreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (full == Screen::fullScreen()) return;
        if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window_, Screen::fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Without a window manager nothing gives the window its size back: ask for it.
        if (full) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    }

    void ApplySwapInterval() {
        const int wanted = Application::vSyncCount();
        if (wanted == swapInterval_) return;
        swapInterval_ = wanted;
        SDL_GL_SetSwapInterval(wanted > 0 ? 1 : 0);
    }

    void Present() {
        const WindowSize s = Size();
        renderer->Present(PlayedAreaOf(s), s.drawableWidth, s.drawableHeight);
        SDL_GL_SwapWindow(window_);
    }

    SDL_Window* window() const { return window_; }
    std::unique_ptr<GlRenderer> renderer;

private:
    bool Fail(const char* what) {
        std::fprintf(stderr, "harrowmark: %s: %s\n", what, SDL_GetError());
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    int swapInterval_ = -1;
    int windowedWidth_ = 1, windowedHeight_ = 1;  // the size to return to from full screen
};

// Sleeps until the next frame is due at the display's rate. With vertical sync on, the swap
// has usually waited already and there is nothing left to sleep; without it (the game's
// policy), this is what keeps the rate.
class FramePacer {
public:
    void Wait(double framesPerSecond) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        next_ += period;
        const auto now = Clock::now();
        // Far behind (a stall): start counting again instead of rushing frames to catch up.
        if (next_ < now - period) next_ = now;
        std::this_thread::sleep_until(next_);
    }

private:
    Clock::time_point next_ = Clock::now();
};

// The rate the window draws at: --display-hz, else the rate of the screen it is on (as a
// phone draws at 90 or 120 Hz), else the game's target, else 60. The game's steps keep their
// own pace whatever this is.
double DrawingRate(const CommandLine& o, SDL_Window* window) {
    if (o.displayHz) return *o.displayHz;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return Application::targetFrameRate() > 0 ? Application::targetFrameRate() : kDefaultFrameRate;
}

// Connects to the display once for the whole run. The connection is kept for the window that
// follows: an X server left without clients resets itself (Xvfb does, between two runs of a
// test) and refuses connections for a moment, so closing the probe's connection could make the
// window's own fail. A connection refused during such a reset is tried again for a second.
bool ConnectToDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    // Outside a Wayland session, SDL would still try Wayland when the X display refuses it, and
    // the Wayland library complains on stderr; X is then the only display to try. (A driver the
    // player names in SDL_VIDEODRIVER still wins over this hint.)
    if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kDisplayRetryPause);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    Log::Info(std::string("window: no display: ") + SDL_GetError());
    return false;
}

// The game's screen is the played area of the window: a wide window plays a 3:4 picture.
void SetScreenToPlayedArea(const WindowSize& size) {
    const PlayedArea area = PlayedAreaOf(size);
    Screen::SetSize(area.width, area.height);
}

}  // namespace

bool WindowCanOpen() {
    static const bool connected = ConnectToDisplay();
    return connected;
}

int RunInWindow(const CommandLine& o) {
    InputScript script;
    if (std::string error = LoadInputScript(o, script); !error.empty()) {
        std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
        return 1;
    }
    GameWindow window;
    if (!window.Open(o)) return 1;
    Engine engine;
    WindowSize size = window.Size();
    SetScreenToPlayedArea(size);
    // The loader has logged why, once.
    if (!LoadStartScene(o).empty()) return 1;

    // A scripted run (--frames, --seconds or --input) simulates its display, one step per drawn
    // frame unless --display-hz says otherwise, so it plays exactly as it does headless and its
    // screenshot is repeatable; --real-time (or no script) plays against the clock.
    const bool scripted = o.frames || o.seconds || !o.inputPath.empty();
    const bool realTime = !scripted || o.realTime;
    const std::optional<long> stepLimit = realTime && o.seconds ? std::nullopt : o.FrameCount();

    FixedStepLoop loop(engine, o.dt);
    loop.SetStepLimit(stepLimit);
    SimulatedDisplay display(loop, script, o.SimulatedDisplayRate());
    if (realTime) loop.SetBlending(true);
    FrameStats stats;
    engine.onRender = [&] {
        window.renderer->DrawFrame(DrawnScenes(), Screen::width(), Screen::height());
        stats.AddDrawCounts(window.renderer->LastCounts());
    };
    // What only shows on screen (the view cones' meshes) is built while the window draws.
    RenderSettings::SetFramesDrawn(true);
    struct FramesDrawnUntilReturn {
        ~FramesDrawnUntilReturn() { RenderSettings::SetFramesDrawn(false); }
    } framesDrawnUntilReturn;

    FramePacer pacer;
    bool pointerHeld = false;
    bool closed = false;
    // The run's clock, on which step n ends at n steps (and --seconds counts with --real-time).
    auto started = Clock::now();
    auto clock = [&] { return Seconds(Clock::now() - started); };
    bool shown = false;
    while (!closed && !loop.finished() && !(realTime && o.seconds && clock() >= *o.seconds)) {
        // SDL stamps events in milliseconds since it started; they go to the steps they happened in.
        const double polled = realTime ? clock() : display.now();
        const Uint32 polledTicks = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            TranslatedEvent t = TranslateEvent(event, size, pointerHeld);
            if (t.action == WindowAction::Quit) closed = true;
            // A scripted run plays as it does headless, whatever the window manager does.
            if (t.action == WindowAction::FocusLost && !scripted) Application::focusLost().Invoke();
            const auto ageMs = static_cast<Sint32>(polledTicks - event.common.timestamp);
            const double age = realTime ? std::max(ageMs, 0) / 1000.0 : 0;
            if (t.input) loop.Push(*t.input, polled - age);
        }
        if (closed) break;
        size = window.Size();
        SetScreenToPlayedArea(size);
        window.ApplySwapInterval();
        window.ApplyFullScreen();

        const DisplayFrameReport frame = realTime ? display.FrameAt(clock()) : display.NextFrame();
        stats.AddSteps(frame.steps);
        if (frame.drawn) {
            const auto presentStart = Clock::now();
            window.Present();
            stats.Add(frame.stepSeconds, frame.drawSeconds + Seconds(Clock::now() - presentStart));
            // The first picture builds the renderer's shaders and buffers: the clock starts
            // again once it is on screen, so that the game's first moments are not skipped.
            if (realTime && !shown) {
                const double lastStepEnd = loop.NextStepDue() - loop.stepSeconds();
                started = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lastStepEnd));
            }
            shown = true;
        }
        if (realTime) pacer.Wait(DrawingRate(o, window.window()));
    }

    const std::string shotError = o.screenshotPath.empty() ? std::string() : WritePng(o.screenshotPath, window.renderer->ReadFrame());
    const bool shot = shotError.empty();
    if (!shot) std::fprintf(stderr, "harrowmark: cannot write the screenshot %s: %s\n", o.screenshotPath.c_str(), shotError.c_str());
    const bool finished = FinishRun(o, loop.steps(), static_cast<double>(loop.steps()) * o.dt);
    if (o.stats) std::cout << stats.Line() << std::endl;
    return shot && finished ? 0 : 1;
}

}  // namespace hm
