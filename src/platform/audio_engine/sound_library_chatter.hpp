// The sound libraries' own console lines. When no sound card exists, OpenAL Soft and the ALSA
// library it opens print a dozen lines to stderr ("ALSA lib pcm.c:...: Unknown PCM default",
// "AL lib: (EE) ..."), while the game already says in one warning that it runs without sound.
// ALSA's lines are sent to the debug log; OpenAL Soft's are silenced unless the run is verbose
// or the player chose a level for them (ALSOFT_LOGLEVEL).
#pragma once

namespace hm {

// Call before the sound device opens.
void RouteSoundLibraryChatter(bool verbose);

}  // namespace hm
