// In a browser the sound goes through Emscripten's OpenAL over Web Audio, which writes nothing
// to the console of its own accord: there is no ALSA and no OpenAL Soft whose lines to route.
#include "platform/audio_engine/sound_library_chatter.hpp"

namespace hm {

void RouteSoundLibraryChatter(bool) {}

}  // namespace hm
