// The game's one source of randomness. Everything random asks Random; tests and
// headless runs install a seeded or scripted source so that runs repeat exactly.
#pragma once

#include <cstdint>
#include <memory>

namespace hm {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value in [0, 1).
    virtual double NextUnit() = 0;
};

// A seeded Mersenne twister; the default source.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    double NextUnit() override;

private:
    std::uint64_t state_[4];
};

class Random {
public:
    // A uniform float in [0, 1).
    static float Value();
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A uniform float in [min, max).
    static float Range(float min, float max);

    // Replaces the source; returns the previous one so a test can restore it.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
    static void Seed(std::uint64_t seed);
};

}  // namespace hm
