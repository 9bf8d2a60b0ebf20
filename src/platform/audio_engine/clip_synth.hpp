// Clip synthesis: every sound of the game is generated at start-up from a fixed recipe, so
// no binary media ships. The same recipe always gives the same samples (the noise comes
// from a fixed seed, not from the game's random stream). Every clip peaks below full scale.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio_engine/audio_clip.hpp"

namespace hm {

// The rate the clips are generated at; the output device resamples.
constexpr int kSynthRate = 22050;

// The built-in clip of this name, made now; null when no recipe has that name.
ClipHandle SynthesizeClip(std::string_view name);
// Names of every recipe: "shot", "shot_silenced", "step_out", "wall_hit", "ricochet",
// "click", "back", "pop", "star", "rating", "coin", "win", "lose", "music".
const std::vector<std::string_view>& SynthesizedClipNames();

}  // namespace hm
