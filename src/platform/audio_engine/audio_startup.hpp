// Audio at start-up: the backend is chosen once the command line is known. A headless run
// gets the silent backend (its runs must repeat exactly, whatever the machine's sound
// card); a window run opens the sound device and falls back to silence, with one log
// line, when there is none. Every scene advances the audio clock at the start of a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/scene_system.hpp"

namespace hm {

struct CommandLine;

// The start-up hook.
std::string StartAudioForRun(const CommandLine& options);
// The shut-down hook: back to a silent backend, releasing the device.
void StopAudioForRun();
// The scene system that advances the audio clock at the start of each frame.
std::unique_ptr<SceneSystem> NewAudioClock(Scene& scene);

}  // namespace hm
