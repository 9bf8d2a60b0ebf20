/*
 * Brings pitch and gain into range before they reach a backend.
 */
#include "platform/audio_engine/audio_backend.hpp"

#include <algorithm>
#include <cmath>

namespace hm {

// Finiteness is tested first because std::clamp would hand NaN back; 5 becomes 3.
float SanitizePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }

float SanitizeGain(float gain) { return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

}  // namespace hm
