// Audio at start-up: the backend is chosen once the command line is known. A headless run
// gets the silent backend (its runs must repeat exactly, whatever the machine's sound
// card); a window run opens the sound device and falls back to silence, with one log
// line, when there is none. Every scene advances the audio clock at the start of a frame.
#pragma once

#include <string>

namespace hm {

struct CommandLine;

// The start-up hook (registered by this module; callable from tests).
std::string StartAudioForRun(const CommandLine& options);
// The shut-down hook: back to a silent backend, releasing the device.
void StopAudioForRun();

}  // namespace hm
