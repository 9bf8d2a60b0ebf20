/*
 * Draws random numbers from one replaceable source shared by the whole program. It starts with a
 * fixed seed, so the same calls in the same order repeat their results until Seed or SetSource
 * replaces it.
 */
#include "platform/core/random.hpp"

namespace hm {
namespace {

std::unique_ptr<RandomSource>& Current() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededRandom>(0x4861727277ULL);
    return source;
}

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// xoshiro256**: small, fast and the same on every platform (std distributions are not).
SeededRandom::SeededRandom(std::uint64_t seed) {
    // SplitMix advances the seed on each call and mixes one-to-one, so at most one word can be
    // zero. An all-zero state would stay zero for ever.
    for (auto& s : state_) s = SplitMix(seed);
}

double SeededRandom::NextUnit() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    // The top 53 bits fill a double's precision exactly, so the result stays below 1.
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

float Random::Value() {
    float v = static_cast<float>(Current()->NextUnit());
    // A double just under 1 can round up to 1.0f in the cast.
    return v >= 1.0f ? 0.99999994f : v;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const double span = static_cast<double>(maxExclusive) - minInclusive;
    // For Range(3, 7) a draw of 0.6 gives 3 + int(2.4), so 5.
    int v = minInclusive + static_cast<int>(Current()->NextUnit() * span);
    return v >= maxExclusive ? maxExclusive - 1 : v;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    std::unique_ptr<RandomSource> previous = std::move(Current());
    // A null source installs a generator seeded with 0, so Current is not left empty.
    Current() = source ? std::move(source) : std::make_unique<SeededRandom>(0);
    return previous;
}

void Random::Seed(std::uint64_t seed) { Current() = std::make_unique<SeededRandom>(seed); }

}  // namespace hm
