// Window events become the game's input: pointer positions in drawable pixels from the
// bottom-left, moves only while the button is held; Escape and back as the back key, F11 and
// Ctrl+Q as the game's keys, and closing the window as the shell's quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>

#include "platform/app/window_events.hpp"

namespace hm {
namespace {

// SDL_Event is a union, so it is zeroed first and then filled through the member that belongs to
// its type. Positions are in window points from the top-left, as SDL reports them.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// No button state is filled in, so whether a motion counts as a drag has to come from the `held`
// flag passed to TranslateEvent.
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL sends further key-down events while a key stays pressed and marks them with a repeat value
// other than 0.
SDL_Event Key(SDL_Keycode key, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(WindowEvents, PointerPositionsAreDrawablePixelsFromTheBottomLeft) {
    // The first pair is the window's size in points, the second the drawable's in pixels. The y
    // axis is turned over against the full height: 0 becomes 960 and 900 becomes 60.
    WindowSize plain{540, 960, 540, 960};
    EXPECT_EQ(PointerToScreen(0, 0, plain), Vector2(0, 960));
    EXPECT_EQ(PointerToScreen(270, 900, plain), Vector2(270, 60));
    WindowSize highDpi{540, 960, 1080, 1920};  // two pixels per window point
    // Each point is two pixels wide and high, so x is 270 * 2 = 540 and y is (960 - 900) * 2 =
    // 120.
    EXPECT_EQ(PointerToScreen(270, 900, highDpi), Vector2(540, 120));
}

// A window wider than 3:4 plays a 3:4 picture in its middle: the bars take no part, and the
// pointer lands on the picture where it is seen.
TEST(WindowEvents, AWideWindowPlaysA3To4PictureBetweenBars) {
    struct Case {
        int width, height;
        PlayedArea area;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},        // a phone's shape, played whole
        {1536, 2048, {0, 0, 1536, 2048}},    // a tablet's 3:4, whole
        {1920, 1080, {555, 0, 810, 1080}},   // a desktop's 16:9, between bars
        {1000, 1001, {124, 0, 751, 1001}},   // rounded up to whole pixels, centred
    };
    for (const Case& c : cases) EXPECT_EQ(PlayedAreaOf(c.width, c.height), c.area) << c.width << "x" << c.height;
    WindowSize wide{1920, 1080, 1920, 1080};
    EXPECT_EQ(PointerToScreen(555, 1080, wide), Vector2(0, 0)) << "the picture's lower-left corner";
    EXPECT_EQ(PointerToScreen(960, 540, wide), Vector2(405, 540)) << "its centre";
}

TEST(WindowEvents, ThePrimaryButtonPressesDragsAndReleases) {
    WindowSize size{100, 200, 100, 200};
    // TranslateEvent reads and changes this flag, so the order of the calls below matters: the
    // press sets it, the motion needs it and the release clears it. The hover and the right button
    // come first and must leave it false.
    bool held = false;
    EXPECT_FALSE(TranslateEvent(Motion(10, 10), size, held).input) << "hovering is not a drag";
    EXPECT_FALSE(TranslateEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), size, held).input);

    auto down = TranslateEvent(Button(SDL_MOUSEBUTTONDOWN, 10, 50), size, held).input;
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEventType::PointerDown);
    // The window is 200 high, so y is 200 - 50 = 150.
    EXPECT_EQ(down->position, Vector2(10, 150));
    auto move = TranslateEvent(Motion(20, 60), size, held).input;
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, InputEventType::PointerMove);
    EXPECT_EQ(move->position, Vector2(20, 140));
    auto up = TranslateEvent(Button(SDL_MOUSEBUTTONUP, 20, 60), size, held).input;
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::PointerUp);
    EXPECT_FALSE(held);
    // The flag is already false, so the same release that counted a moment ago now gives no input.
    EXPECT_FALSE(TranslateEvent(Button(SDL_MOUSEBUTTONUP, 20, 60), size, held).input) << "no release without a press";
}

TEST(WindowEvents, KeysAndWindowActions) {
    WindowSize size;
    bool held = false;
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        std::optional<KeyCode> code;
    };
    // Either Ctrl key makes Q the quit key, and Shift held with it does not matter. Q alone and
    // Ctrl+A show that both the letter and the modifier are needed.
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, KeyCode::Escape},
        {SDLK_AC_BACK, KMOD_NONE, KeyCode::Back},
        {SDLK_F11, KMOD_NONE, KeyCode::F11},
        {SDLK_q, KMOD_LCTRL, KeyCode::Quit},
        {SDLK_q, KMOD_RCTRL | KMOD_SHIFT, KeyCode::Quit},
        {SDLK_q, KMOD_NONE, std::nullopt},
        {SDLK_a, KMOD_LCTRL, std::nullopt},
    };
    for (const Case& c : cases) {
        TranslatedEvent t = TranslateEvent(Key(c.key, false, c.modifiers), size, held);
        EXPECT_EQ(t.action, WindowAction::None) << c.key << " is the game's to answer";
        // This has to be an ASSERT, since the key is read through t.input just below.
        ASSERT_EQ(t.input.has_value(), c.code.has_value()) << c.key;
        if (c.code) {
            EXPECT_EQ(t.input->key, *c.code);
        }
    }
    EXPECT_FALSE(TranslateEvent(Key(SDLK_ESCAPE, true), size, held).input) << "a held key counts once";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing the window is reported as an action of the shell, whereas Ctrl+Q above arrives as a
    // key in the input.
    EXPECT_EQ(TranslateEvent(quit, size, held).action, WindowAction::Quit);
}

// Losing the focus or being minimised tells the shell (a level pauses itself); other
// window changes do not.
TEST(WindowEvents, LosingTheFocusOrMinimisingIsAnActionOfTheShell) {
    WindowSize size{100, 200, 100, 200};
    bool held = false;
    for (auto [windowEvent, expected] : {std::pair{SDL_WINDOWEVENT_FOCUS_LOST, WindowAction::FocusLost},
                                         {SDL_WINDOWEVENT_MINIMIZED, WindowAction::FocusLost},
                                         {SDL_WINDOWEVENT_FOCUS_GAINED, WindowAction::None},
                                         {SDL_WINDOWEVENT_RESIZED, WindowAction::None}}) {
        // A fresh, zeroed event each time, so nothing from the previous case remains in the union.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(windowEvent);
        const TranslatedEvent t = TranslateEvent(e, size, held);
        EXPECT_EQ(t.action, expected) << int(windowEvent);
        // Even a window event that causes an action carries no input for the game.
        EXPECT_FALSE(t.input);
    }
}

}  // namespace
}  // namespace hm
