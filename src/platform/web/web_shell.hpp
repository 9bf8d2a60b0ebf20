// The browser's shell: the page's canvas is the game's window, and the browser calls each
// display frame (requestAnimationFrame), so nothing here blocks. A display frame hands the
// touches, mouse and keys SDL collected since the last one to the fixed-step loop, each at the
// time it happened, runs the steps real time calls for and draws once (fixed_step_loop.hpp);
// a display frame in which the profile was written is followed by its save to the browser's
// storage, and the next one waits until that save is done. The game above the platform layer is
// the same code as on the desktop.
//
// For the page's tests the shell can also be stepped: the browser's frames then run nothing,
// and the page runs steps of --dt on request, so that touches sent between steps land on the
// steps a stored solution names.
#pragma once

#include <string>

namespace hm {

struct CommandLine;

// The window runner the shell registers (see shell.hpp): starts the browser's frames and
// returns; the run lives on between them.
int RunInBrowser(const CommandLine& options);
bool InBrowser();

}  // namespace hm

// Called by the page (web/page.js).
extern "C" {
// Runs up to `frames` steps, each as a display frame of its own (the last one drawn), stopping
// after one that began a save of the profile; the steps run. Stepped runs only (the page starts
// them with "step" in its address).
int harrowmark_step(int frames);
// The steps run so far.
int harrowmark_frames();
// The frame times so far, as the --stats line.
const char* harrowmark_stats();
// The run's summary line and the --dump of its scenes, as JSON text (valid until the next call).
const char* harrowmark_summary();
const char* harrowmark_dump();
// Where a finger lands to touch the node at this slash path (as an input script's "node"
// events do), as JSON [x, y] in the page's CSS pixels from the top-left, or null when the node
// is not on screen.
const char* harrowmark_point_of(const char* path);
// The phone's back gesture (the page's history going back): the game's back key.
void harrowmark_back();
}
