/*
 * Turns a probe run into an aim. AimAlongFan scores each step of the fan for the shot's shape by
 * the worst PathMiss over the wanted guards, keeps the best one within a head's reach and refines
 * it between steps. PathMiss walks a path at constant speed and asks HeadAt where the head is at
 * each arrival. LivingGuards lists the indexes that can be passed as guards.
 */
#include "solver/aim_fan.hpp"

#include <algorithm>
#include <cmath>

namespace hm::solver {

namespace {

// Where a guard's head is `frame` frames after the decision point, by the probe's record; false
// past the record or once the guard is dead.
bool HeadAt(const std::vector<float>& track, long frame, float& x, float& z) {
    if (frame < 0 || frame >= static_cast<long>(track.size() / 3)) return false;
    x = track[static_cast<std::size_t>(frame * 3)];
    z = track[static_cast<std::size_t>(frame * 3 + 2)];
    // One coordinate is enough to test, since a dead guard's frame is recorded as three NaNs.
    return !std::isnan(x);
}

}  // namespace

float Wrap(float degrees) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360.0f : degrees;
}

float PathMiss(const std::vector<float>& path, const std::vector<float>& track, long release, float metresPerFrame) {
    float best = 1e9f;
    float travelled = 0;
    for (std::size_t i = 0; i + 3 < path.size(); i += 2) {
        const float x0 = path[i], z0 = path[i + 1], x1 = path[i + 2], z1 = path[i + 3];
        const float dx = x1 - x0, dz = z1 - z0;
        const float length = std::hypot(dx, dz);
        float t = 0;
        // The first pass times the head at the segment's start and finds the nearest point; the
        // second times it at that point and measures.
        for (int pass = 0; pass < 2; ++pass) {
            float hx = 0, hz = 0;
            // Past the record nothing more can be judged, so the best so far stands, or 1e9 if no
            // segment was measured.
            if (!HeadAt(track, release + static_cast<long>((travelled + t * length) / metresPerFrame), hx, hz)) return best;
            t = length > 1e-6f ? std::clamp(((hx - x0) * dx + (hz - z0) * dz) / (length * length), 0.0f, 1.0f) : 0.0f;
            if (pass == 1) best = std::min(best, std::hypot(x0 + t * dx - hx, z0 + t * dz - hz));
        }
        travelled += length;
    }
    return best;
}

bool AimAlongFan(const RunResult& probe, const std::vector<int>& guards, long release, Shot& shot) {
    const std::size_t shape = static_cast<std::size_t>(shot.shape);
    if (shape >= probe.fans.size() || guards.empty()) return false;
    for (int guard : guards)
        if (guard < 0 || guard >= static_cast<int>(probe.guardHeads.size())) return false;
    const float speed = shot.shape == ShotShape::CurveLeft || shot.shape == ShotShape::CurveRight ? kCurvedMetresPerFrame
                                                                                                    : kBulletMetresPerFrame;
    const std::vector<std::vector<float>>& fan = probe.fans[shape];
    const int steps = static_cast<int>(fan.size());
    // Fewer steps would leave the best one without two distinct neighbours.
    if (steps < 3) return false;
    const auto missAt = [&](int step) {
        float miss = 0;
        for (int guard : guards)
            miss = std::max(miss, PathMiss(fan[static_cast<std::size_t>((step + steps) % steps)],
                                           probe.guardHeads[static_cast<std::size_t>(guard)], release, speed));
        return miss;
    };
    float bestMiss = kReachOfAHead;
    int bestStep = -1;
    for (int step = 0; step < steps; ++step) {
        const float miss = missAt(step);
        if (miss < bestMiss) {
            bestMiss = miss;
            bestStep = step;
        }
    }
    if (bestStep < 0) return false;
    // Between the degrees: the miss grows on either side as a V, whose low point lies towards
    // the nearer neighbour.
    const float before = missAt(bestStep - 1);
    const float after = missAt(bestStep + 1);
    const float spread = std::max(before, after) - bestMiss;
    // With misses of 0.5, 0.1 and 0.3, the spread is 0.4 and the shift 0.5 * 0.2 / 0.4 = 0.25 of a
    // step towards the next.
    const float between = spread > 1e-6f ? std::clamp(0.5f * (before - after) / spread, -0.5f, 0.5f) : 0.0f;
    // A shift below step 0 is negative, hence the wrap.
    shot.angleDegrees = Wrap((static_cast<float>(bestStep) + between) * 360.0f / static_cast<float>(steps));
    return true;
}

std::vector<int> LivingGuards(const RunResult& probe) {
    std::vector<int> living;
    for (std::size_t i = 0; i < probe.guardHeads.size(); ++i) {
        const std::vector<float>& track = probe.guardHeads[i];
        if (!track.empty() && !std::isnan(track.front())) living.push_back(static_cast<int>(i));
    }
    return living;
}

}  // namespace hm::solver
