// FrameStats: how many steps the game ran and frames it drew, and the time each drawn frame
// took, split into the simulation (its steps: input, physics, game code, animation) and the
// rendering (drawing and presenting), summed up at the end of a run as a mean and a 99th
// percentile (`--stats`). The first frame starts the scene (every
// component wakes, shaders compile), so it is reported apart and left out of the summaries:
// one such frame would otherwise carry the mean of a short run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render/draw_counts.hpp"

namespace hm {

struct FrameTimeSummary {
    double meanMs = 0;
    double p99Ms = 0;  // 99 frames in 100 took at most this long
};

class FrameStats {
public:
    // A drawn frame: the time its steps took and the time its drawing took.
    void Add(double simulationSeconds, double renderSeconds);
    // What a drawn frame asked of the GPU; like the times, the first frame's is left out.
    void AddDrawCounts(const DrawCounts& counts);
    // Steps of the game, drawn or not: a 120 Hz display draws each step about twice, a 30 Hz
    // one draws every other step.
    void AddSteps(long steps) { steps_ += steps; }
    // Every frame added, the first one included.
    long frames() const { return static_cast<long>(simulation_.size()) + (firstFrameMs_ ? 1 : 0); }
    long steps() const { return steps_; }
    // The first frame, simulation and rendering together (0 before any frame).
    double FirstFrameMs() const { return firstFrameMs_.value_or(0); }
    // Over the frames after the first.
    FrameTimeSummary Simulation() const { return Summarize(simulation_); }
    FrameTimeSummary Rendering() const { return Summarize(rendering_); }
    FrameTimeSummary Total() const;
    // One JSON line: {"stats":{"frames":..,"steps":..,"first_frame_ms":..,"simulation_ms":{"mean":..,"p99":..},"render_ms":..,"frame_ms":..}}
    // and, for a run that drew its frames, "gpu":{"triangles":{"mean":..,"p99":..},"draws":..,"uploads":..,
    // "upload_kb":..,"shadow_triangles":..,"shadow_share":..,"shadow_ms":..,"standing_shadow_redraws":..,"culled":..}
    // (means a frame; the share is of the triangles, the redraws a count over the run).
    std::string Line() const;

    // The nearest-rank percentile (0..100) of the values; 0 for none.
    static double Percentile(std::vector<double> values, double percent);

private:
    static FrameTimeSummary Summarize(const std::vector<double>& seconds);
    std::optional<double> firstFrameMs_;
    long steps_ = 0;
    std::vector<double> simulation_;
    std::vector<double> rendering_;
    std::vector<DrawCounts> drawing_;
    bool firstDrawingSkipped_ = false;
};

}  // namespace hm
