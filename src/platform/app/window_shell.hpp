// The window shell: runs the game in an SDL2 window drawn by the OpenGL ES 3.0 renderer.
// Portrait 540×960 unless --size says otherwise, resizable, high-DPI aware (the drawable
// size is the screen the game sees), F11 or --fullscreen for full screen. The left mouse
// button and touch are the primary pointer; Escape and the device back key are the back key;
// Ctrl+Q or closing the window ends the run cleanly (the summary, the dump, the screenshot).
// The game's start-up hands it to the shell (SetWindowRunner), so a run with a display opens a
// window.
#pragma once

namespace hm {

struct CommandLine;

// Whether a window can open here (a display is reachable).
bool WindowCanOpen();
// Runs the game in a window until the window closes, the game quits, or --frames/--seconds
// are done; returns the process exit code.
int RunInWindow(const CommandLine& options);

}  // namespace hm
