#include "platform/app/fixed_step_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/app/application.hpp"
#include "platform/app/engine.hpp"

namespace hm {
namespace {

// A display frame timed at exactly a step's end (k/60 at 60 Hz) runs that step, though the
// division lands a hair below the whole number.
constexpr double kDueTolerance = 1e-6;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

FixedStepLoop::FixedStepLoop(Engine& engine, double stepSeconds) : engine_(engine), step_(stepSeconds) {}

void FixedStepLoop::Start(double realSeconds) {
    originSet_ = realSeconds;
    origin_ = realSeconds - static_cast<double>(steps_) * step_;
}

void FixedStepLoop::Push(const InputEvent& event, double realSeconds) {
    Schedule(realSeconds, [event] { Input::Push(event); });
}

void FixedStepLoop::Schedule(double realSeconds, std::function<void()> deliver) {
    pending_.push_back({realSeconds, std::move(deliver)});
}

bool FixedStepLoop::finished() const {
    return Application::quitRequested() || (stepLimit_ && steps_ >= *stepLimit_);
}

int FixedStepLoop::DueSteps(double realSeconds) const {
    const double due = std::floor((realSeconds - origin_) / step_ + kDueTolerance) - static_cast<double>(steps_);
    return due <= 0 ? 0 : static_cast<int>(std::min(due, 1e9));
}

void FixedStepLoop::RunStep() {
    // Everything that happened by the end of this step is its input, in arrival order.
    const double stepEnd = NextStepDue();
    while (!pending_.empty() && pending_.front().realSeconds <= stepEnd) {
        const std::function<void()> deliver = std::move(pending_.front().deliver);
        pending_.pop_front();
        deliver();
    }
    ++steps_;
    engine_.Step(static_cast<float>(step_));
}

DisplayFrameReport FixedStepLoop::RunDisplayFrame(double realSeconds) {
    if (!originSet_) Start(realSeconds);
    DisplayFrameReport report;
    int due = DueSteps(realSeconds);
    if (due > kMostStepsPerDisplayFrame) {
        report.slippedSeconds = static_cast<double>(due - kMostStepsPerDisplayFrame) * step_;
        origin_ += report.slippedSeconds;
        due = kMostStepsPerDisplayFrame;
    }
    const auto stepsStart = std::chrono::steady_clock::now();
    while (report.steps < due && !finished()) {
        // Only the poses before the frame's last step are blended from.
        if (blending_ && report.steps == due - 1) poses_.RememberBeforeStep();
        RunStep();
        ++report.steps;
    }
    report.stepSeconds = SecondsSince(stepsStart);
    const auto drawStart = std::chrono::steady_clock::now();
    if (blending_) {
        // The last step ended `sinceLastStep` ago: the picture stands that far past the step before it.
        const double sinceLastStep = realSeconds - (origin_ + static_cast<double>(steps_) * step_);
        const float blend = static_cast<float>(std::clamp(sinceLastStep / step_, 0.0, 1.0));
        poses_.DrawBlended(blend, [&] { report.drawn = engine_.Draw(); });
    } else {
        report.drawn = engine_.Draw();
    }
    report.drawSeconds = SecondsSince(drawStart);
    return report;
}

}  // namespace hm
