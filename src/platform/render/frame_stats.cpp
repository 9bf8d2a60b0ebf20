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

}  // namespace

void FrameStats::Add(double simulationSeconds, double renderSeconds) {
    if (!firstFrameMs_) {
        firstFrameMs_ = (std::max(simulationSeconds, 0.0) + std::max(renderSeconds, 0.0)) * 1000.0;
        return;
    }
    simulation_.push_back(std::max(simulationSeconds, 0.0));
    rendering_.push_back(std::max(renderSeconds, 0.0));
}

double FrameStats::Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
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
    return Json{{"stats", stats}}.dump();
}

}  // namespace hm
