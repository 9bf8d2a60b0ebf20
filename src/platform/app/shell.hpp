// The game's entry: parses the command line, sets up the run and drives the frames,
// headless or (when built with a window shell) in a window.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"

namespace hm {

struct CommandLine;
class InputScript;

// Returns the process exit code: 0 done, 1 the run could not start or could not write what it
// was asked to (--dump, --screenshot), 2 a bad argument.
int RunGame(const std::vector<std::string>& args);
int RunHeadless(const CommandLine& options);

// What both shells share: loading the --input script and the first scene (an error line, or
// empty; the loader has logged it), and the end of a run (the --dump file and the summary
// line; false, after one line, when the dump cannot be written).
std::string LoadInputScript(const CommandLine& options, InputScript& script);
std::string LoadStartScene(const CommandLine& options);
bool FinishRun(const CommandLine& options, long frames, double seconds);
// The run as it stands: the summary line's JSON (the scene, the frames and seconds played, what
// the game adds: the outcome of a level, its score and stars, the menu) and the --dump of the
// active and persistent scenes.
Json SummarizeRun(long frames, double seconds);
Json DumpRun();
// What every run does before its first scene: seeds the one random source, resets the
// application's state and sets the screen. Tools that play the game in-process (the solver) call
// it too, so that their runs start exactly as the game's.
void PrepareRun(const CommandLine& options);

// The level checker (game code, handed over by the game's start-up); --validate runs it on the
// files and its result is the exit code.
using LevelValidator = int (*)(const std::vector<std::string>& files);
bool SetLevelValidator(LevelValidator validator);

// The window shell, handed over by the game's start-up; without one, every run is headless.
using WindowRunner = int (*)(const CommandLine& options);
bool SetWindowRunner(WindowRunner runner, bool (*available)());
// Whether a run with these options opens a window (a window shell exists, one can open and
// --headless was not given); otherwise it runs headless.
bool RunsInWindow(const CommandLine& options);

}  // namespace hm
