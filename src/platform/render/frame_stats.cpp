/*
 * Gathers the seconds and draw counts of drawn frames and reduces them to one JSON line. Times
 * stay in seconds while they are collected; Summarize turns them into milliseconds, and rounding
 * to three decimals comes last, as the JSON is built. The times and the draw counts each set their
 * own first entry aside, so neither depends on the other being fed.
 */
#include "platform/render/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/assets/json_fields.hpp"

namespace hm {
namespace {

Json ToJson(const FrameTimeSummary& s) {
    auto round = [](double ms) { return std::round(ms * 1000.0) / 1000.0; };
    return Json{{"mean", round(s.meanMs)}, {"p99", round(s.p99Ms)}};
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// The drawn frames' counts: means a frame, the triangles' 99th percentile, the shadow's share.
Json DrawingJson(const std::vector<DrawCounts>& frames) {
    // `frames` must not be empty: the means divide by its size and `frames.back()` is read below.
    // Line checks this before calling.
    const double n = static_cast<double>(frames.size());
    auto mean = [&](auto field) {
        double sum = 0;
        for (const DrawCounts& c : frames) sum += static_cast<double>(field(c));
        return sum / n;
    };
    std::vector<double> triangles;
    long redraws = 0;
    const DrawCounts& last = frames.back();
    for (const DrawCounts& c : frames) {
        triangles.push_back(static_cast<double>(c.triangles));
        redraws += c.standingShadowRedraws;
    }
    const double allTriangles = mean([](const DrawCounts& c) { return c.triangles; });
    const double shadowTriangles = mean([](const DrawCounts& c) { return c.shadowTriangles; });
    return Json{{"triangles", Json{{"mean", Round3(allTriangles)}, {"p99", FrameStats::Percentile(triangles, 99)}}},
                {"draws", Round3(mean([](const DrawCounts& c) { return c.draws; }))},
                {"uploads", Round3(mean([](const DrawCounts& c) { return c.uploads; }))},
                {"upload_kb", Round3(mean([](const DrawCounts& c) { return c.uploadBytes; }) / 1024.0)},
                {"shadow_triangles", Round3(shadowTriangles)},
                {"shadow_share", allTriangles > 0 ? Round3(shadowTriangles / allTriangles) : 0.0},
                {"shadow_ms", Round3(mean([](const DrawCounts& c) { return c.shadowSeconds; }) * 1000.0)},
                {"standing_shadow_redraws", redraws},
                {"culled", Round3(mean([](const DrawCounts& c) { return c.culled; }))},
                {"view", Json{{"width", last.viewWidth}, {"height", last.viewHeight}}},
                {"redrawn_share", Round3(mean([](const DrawCounts& c) {
                     // The share is taken frame by frame and then averaged, so 25 of 100 pixels
                     // and then 100 of 100 give 0.625. A frame without pixels counts as 0.
                     return c.framePixels > 0 ? static_cast<double>(c.redrawnPixels) / static_cast<double>(c.framePixels) : 0.0;
                 }))}};
}

}  // namespace

void FrameStats::AddDrawCounts(const DrawCounts& counts) {
    if (!firstDrawingSkipped_) {
        firstDrawingSkipped_ = true;
        return;
    }
    drawing_.push_back(counts);
}

void FrameStats::Add(double simulationSeconds, double renderSeconds) {
    // The first frame is kept already in milliseconds, unlike the later ones. Negative durations
    // count as 0.
    if (!firstFrameMs_) {
        firstFrameMs_ = (std::max(simulationSeconds, 0.0) + std::max(renderSeconds, 0.0)) * 1000.0;
        return;
    }
    // Both lists grow together, since Total pairs them by index.
    simulation_.push_back(std::max(simulationSeconds, 0.0));
    rendering_.push_back(std::max(renderSeconds, 0.0));
}

double FrameStats::Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 50 values and percent 99 the rank is ceil(49.5) = 50, index 49, the largest. Percent 0
    // gives rank 0, which is raised to 1 so that the unsigned subtraction below cannot wrap.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return values[std::min(index, values.size() - 1)];
}

FrameTimeSummary FrameStats::Summarize(const std::vector<double>& seconds) {
    FrameTimeSummary s;
    if (seconds.empty()) return s;
    s.meanMs = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size()) * 1000.0;
    s.p99Ms = Percentile(seconds, 99) * 1000.0;
    return s;
}

FrameTimeSummary FrameStats::Total() const {
    std::vector<double> total(simulation_.size());
    // Summed frame by frame before summarizing, because percentiles do not add up: frames of 1 + 9
    // and 9 + 1 both total 10, while the two separate 99th percentiles would sum to 18.
    for (std::size_t i = 0; i < total.size(); ++i) total[i] = simulation_[i] + rendering_[i];
    return Summarize(total);
}

std::string FrameStats::Line() const {
    Json stats{{"frames", frames()},
               {"steps", steps()},
               {"first_frame_ms", std::round(FirstFrameMs() * 1000.0) / 1000.0},
               {"simulation_ms", ToJson(Simulation())},
               {"render_ms", ToJson(Rendering())},
               {"frame_ms", ToJson(Total())}};
    if (!drawing_.empty()) stats["gpu"] = DrawingJson(drawing_);
    return Json{{"stats", stats}}.dump();
}

}  // namespace hm
