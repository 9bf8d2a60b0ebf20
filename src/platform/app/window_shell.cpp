#include "platform/app/window_shell.hpp"

#include <SDL.h>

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
#include "platform/app/game_window.hpp"
#include "platform/app/input_script.hpp"
#include "platform/app/shell.hpp"
#include "platform/app/simulated_display.hpp"
#include "platform/app/window_events.hpp"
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

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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
