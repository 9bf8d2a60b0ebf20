#include "platform/web/web_shell.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/application.hpp"
#include "platform/app/command_line.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/fixed_step_loop.hpp"
#include "platform/app/game_window.hpp"
#include "platform/app/input_script.hpp"
#include "platform/app/shell.hpp"
#include "platform/app/window_events.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/frame_stats.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/web/web_page.hpp"

namespace hm {
namespace {

// Everything a run holds between the browser's frames: the browser calls back with no stack of
// ours below it, so the run lives here, not in RunGame's locals.
struct BrowserRun {
    CommandLine options;
    GameWindow window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FixedStepLoop> loop;
    WindowSize size;
    FrameStats stats;
    bool pointerHeld = false;
    bool stepped = false;  // the page's tests step the game
    bool over = false;     // the game quit
    bool draw = true;      // whether this display frame draws (a stepped run draws the last of each step)
    std::string text;      // what harrowmark_summary or harrowmark_dump handed out last
};

BrowserRun* gRun = nullptr;

double Seconds() { return emscripten_get_now() / 1000.0; }

// The safe area, from the page's CSS pixels into the drawable's, unless --safe-area set one.
void FollowSafeArea(BrowserRun& run) {
    if (run.options.safeAreaInsets != SafeAreaInsets{}) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    harrowmark_page_safe_area(&left, &top, &right, &bottom);
    const float scale = static_cast<float>(run.size.drawableWidth) / static_cast<float>(std::max(run.size.windowWidth, 1));
    auto pixels = [scale](int css) { return static_cast<int>(static_cast<float>(css) * scale + 0.5f); };
    Screen::SetSafeAreaInsets({pixels(left), pixels(top), pixels(right), pixels(bottom)});
}

// The touches, mouse and keys SDL collected since the last frame, each to the step it happened
// in (SDL stamps them in milliseconds since it started). A stepped run's events go to its next
// step, whenever the page sent them.
void ReadEvents(BrowserRun& run, double now) {
    const Uint32 polledTicks = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        TranslatedEvent t = TranslateEvent(event, run.size, run.pointerHeld);
        // A hidden page (another app, another tab, a locked phone) pauses the level as a lost
        // focus does. A stepped run plays as it does headless.
        const bool hidden = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN;
        if ((t.action == WindowAction::FocusLost || hidden) && !run.stepped) Application::focusLost().Invoke();
        if (!t.input) continue;
        const auto ageMs = static_cast<Sint32>(polledTicks - event.common.timestamp);
        run.loop->Push(*t.input, run.stepped ? now : now - std::max(ageMs, 0) / 1000.0);
    }
}

// The game's screen is the played area of the canvas, as in a window (the page keeps the
// canvas portrait, so it is the whole canvas there).
void SetScreenToPlayedArea(const WindowSize& size) {
    const PlayedArea area = PlayedAreaOf(size);
    Screen::SetSize(area.width, area.height);
}

// One display frame at this time: the due steps, then one drawing (when `draw`).
void RunDisplayFrame(BrowserRun& run, double now, bool draw) {
    run.draw = draw;
    ReadEvents(run, now);
    run.size = run.window.Size();
    SetScreenToPlayedArea(run.size);
    FollowSafeArea(run);
    const DisplayFrameReport frame = run.loop->RunDisplayFrame(now);
    run.stats.AddSteps(frame.steps);
    if (frame.drawn && draw) {
        const double presentStart = Seconds();
        run.window.Present();
        run.stats.Add(frame.stepSeconds, frame.drawSeconds + Seconds() - presentStart);
        harrowmark_page_frame_drawn(run.loop->steps());
    }
    // Saved before the next display frame: a write the game reports is in the browser's
    // storage by then.
    harrowmark_page_save_profile();
    if (Application::quitRequested() && !run.over) {
        run.over = true;
        emscripten_cancel_main_loop();
        harrowmark_page_quit();
    }
}

void BrowserFrame(void*) {
    BrowserRun& run = *gRun;
    if (run.stepped || run.over || harrowmark_page_saving()) return;
    RunDisplayFrame(run, Seconds(), true);
}

}  // namespace

bool InBrowser() { return harrowmark_page_present() != 0; }

int RunInBrowser(const CommandLine& options) {
    gRun = new BrowserRun;
    BrowserRun& run = *gRun;
    run.options = options;
    if (!run.window.Open(options)) return 1;
    run.engine = std::make_unique<Engine>();
    // Drawing reads the scene and changes nothing in it, so a stepped run that draws only the
    // last of its display frames plays exactly the steps it would have drawn.
    run.engine->onRender = [&run] {
        if (run.draw) run.window.renderer->DrawFrame(DrawnScenes(), Screen::width(), Screen::height());
    };
    run.loop = std::make_unique<FixedStepLoop>(*run.engine, options.dt);
    // What only shows on screen (the view cones' meshes) is built while a page draws, as in a
    // window; the run never returns, so it stays so.
    RenderSettings::SetFramesDrawn(true);
    run.size = run.window.Size();
    SetScreenToPlayedArea(run.size);
    // The loader has logged why, once.
    if (!LoadStartScene(options).empty()) return 1;
    run.stepped = harrowmark_page_stepped() != 0;
    // Against the clock, a picture between two steps blends the moving nodes, as a window's does.
    run.loop->SetBlending(!run.stepped);
    // A stepped run keeps its own clock: step n ends at n steps.
    run.loop->Start(run.stepped ? 0.0 : Seconds());
    Log::Info(std::string("web: the browser drives the frames") + (run.stepped ? " (stepped by the page)" : ""));
    // The browser calls BrowserFrame at the display's rate from now on; RunGame's stack is left
    // behind (the run lives in gRun), and the start-up hooks' services stay up.
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, 1);
    return 0;
}

}  // namespace hm

extern "C" {

EMSCRIPTEN_KEEPALIVE int harrowmark_step(int frames) {
    if (!hm::gRun || !hm::gRun->stepped) return 0;
    hm::BrowserRun& run = *hm::gRun;
    int done = 0;
    while (done < frames && !run.over) {
        // A display frame when the next step is due runs that one step.
        hm::RunDisplayFrame(run, run.loop->NextStepDue(), done + 1 == frames);
        ++done;
        if (harrowmark_page_saving()) break;
    }
    return done;
}

EMSCRIPTEN_KEEPALIVE int harrowmark_frames() { return hm::gRun ? static_cast<int>(hm::gRun->loop->steps()) : 0; }

EMSCRIPTEN_KEEPALIVE const char* harrowmark_summary() {
    if (!hm::gRun) return "{}";
    const long steps = hm::gRun->loop->steps();
    hm::gRun->text = hm::SummarizeRun(steps, static_cast<double>(steps) * hm::gRun->options.dt).dump();
    return hm::gRun->text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* harrowmark_stats() {
    if (!hm::gRun) return "{}";
    hm::gRun->text = hm::gRun->stats.Line();
    return hm::gRun->text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* harrowmark_dump() {
    if (!hm::gRun) return "{}";
    hm::gRun->text = hm::DumpRun().dump();
    return hm::gRun->text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* harrowmark_point_of(const char* path) {
    if (!hm::gRun || path == nullptr) return "null";
    const std::optional<hm::Vector2> point = hm::InputScript::ScreenPointOfNode(path);
    if (!point) return "null";
    // From the screen's pixels (lower-left origin) into the page's CSS pixels (upper-left).
    const hm::WindowSize& size = hm::gRun->size;
    const float sx = static_cast<float>(size.windowWidth) / static_cast<float>(std::max(size.drawableWidth, 1));
    const float sy = static_cast<float>(size.windowHeight) / static_cast<float>(std::max(size.drawableHeight, 1));
    hm::gRun->text = hm::Json{point->x * sx, (static_cast<float>(size.drawableHeight) - point->y) * sy}.dump();
    return hm::gRun->text.c_str();
}

EMSCRIPTEN_KEEPALIVE void harrowmark_back() {
    hm::InputEvent back;
    back.type = hm::InputEventType::KeyDown;
    back.key = hm::KeyCode::Back;
    hm::Input::Push(back);
}

}  // extern "C"
