// ClipLibrary: the run's sounds by name. The built-in clips ("shot", "music", ... see
// clip_synth.hpp) are synthesized the first time they are asked for, or all at once at
// start-up; clips made elsewhere can be added under their own names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_engine/audio_clip.hpp"

namespace hm {

class ClipLibrary {
public:
    // The clip of this name, or null when there is none.
    static ClipHandle Find(std::string_view name);
    static bool Has(std::string_view name);
    // Whether the clip exists already: a built-in clip is made by its first use.
    static bool IsMade(std::string_view name);
    // Forgets every clip; built-in ones are made again when next asked for.
    static void Clear();
    // Adds a clip under its name, replacing one of the same name.
    static void Add(ClipHandle clip);
    // Synthesizes every built-in clip not made yet, samples and all (a run with sound, at
    // start-up, so no sound is made mid-game).
    static void SynthesizeAll();
    // The same on a worker thread, so the first frame does not wait for it: the clips are
    // entered at once, their samples made behind; a clip played before its turn is made on
    // the spot (the samples are the same either way). Ended by FinishSynthesis.
    static void SynthesizeAllInBackground();
    // Waits for the worker, if one runs.
    static void FinishSynthesis();
};

}  // namespace hm
