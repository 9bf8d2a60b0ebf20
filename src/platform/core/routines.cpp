/*
 * Holds delayed actions in one process-wide list and runs those that are due when the engine asks.
 * The starting calls turn their delay into an absolute due time and append through Add; RunDue and
 * RunEndOfFrame then walk the list once per clock in RunMatching. Stopping only sets a flag, so it
 * is allowed from inside a running action, and the entry is erased at the end of a pass.
 */
#include "platform/core/routines.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/time.hpp"

namespace hm {
namespace {

enum class Clock { Scaled, Unscaled, EndOfFrame };

struct Routine {
    RoutineId id = 0;
    Ref<Component> owner;
    Clock clock = Clock::Scaled;
    double due = 0;
    float period = 0;  // > 0: repeats
    std::function<void()> action;
    bool stopped = false;
};

struct State {
    std::vector<Routine> routines;
    RoutineId lastId = 0;
};

State& S() {
    static State state;
    return state;
}

bool OwnerAlive(const Routine& r) {
    Component* c = r.owner.Get();
    return c && !c->IsDestroyed() && c->node().activeInHierarchy();
}

RoutineId Add(Component& owner, Clock clock, double due, float period, std::function<void()> action) {
    Routine r;
    // Ids start at 1, so 0 is never handed out.
    r.id = ++S().lastId;
    r.owner = &owner;
    r.clock = clock;
    r.due = due;
    r.period = period;
    r.action = std::move(action);
    S().routines.push_back(std::move(r));
    return S().lastId;
}

void RunMatching(Clock which) {
    auto& list = S().routines;
    // Routines started by an action wait for the next pass.
    const std::size_t count = list.size();
    // The second bound matters when an action calls Clear and empties the list under the loop.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        if (list[i].stopped || list[i].clock != which) continue;
        // An owner found inactive here ends the routine for good; reactivating its node later does
        // not revive it.
        if (!OwnerAlive(list[i])) {
            list[i].stopped = true;
            continue;
        }
        double now = which == Clock::Unscaled ? Time::unscaledTime() : Time::time();
        if (which != Clock::EndOfFrame && now + 1e-9 < list[i].due) continue;
        std::function<void()> action = list[i].action;  // the list may grow during the call
        // The entry is updated before the call, so a Stop made by the action itself holds. The
        // next due time counts from the last one, not from now: with period 0.5 and due 1.0, a run
        // at 1.2 sets 1.5, so lateness does not add up.
        if (list[i].period > 0) list[i].due += list[i].period;
        else list[i].stopped = true;
        action();
    }
    std::erase_if(list, [](const Routine& r) { return r.stopped; });
}

}  // namespace

RoutineId Routines::After(Component& owner, float seconds, std::function<void()> action) {
    return Add(owner, Clock::Scaled, Time::time() + std::max(0.0f, seconds), 0, std::move(action));
}

RoutineId Routines::Every(Component& owner, float period, std::function<void()> action) {
    // A period of 0 would be taken for a one-shot by RunMatching, so it is kept above zero.
    period = std::max(period, 1e-4f);
    return Add(owner, Clock::Scaled, Time::time() + period, period, std::move(action));
}

RoutineId Routines::AfterUnscaled(Component& owner, float seconds, std::function<void()> action) {
    return Add(owner, Clock::Unscaled, Time::unscaledTime() + std::max(0.0f, seconds), 0, std::move(action));
}

RoutineId Routines::AtEndOfFrame(Component& owner, std::function<void()> action) {
    return Add(owner, Clock::EndOfFrame, 0, 0, std::move(action));
}

void Routines::Stop(RoutineId id) {
    for (auto& r : S().routines)
        if (r.id == id) r.stopped = true;
}

void Routines::StopAll(const Component& owner) {
    for (auto& r : S().routines)
        if (r.owner.Get() == &owner) r.stopped = true;
}

// A one-shot already reads as not running inside its own action, because it is marked stopped
// first.
bool Routines::IsRunning(RoutineId id) {
    for (auto& r : S().routines)
        if (r.id == id) return !r.stopped && OwnerAlive(r);
    return false;
}

void Routines::RunDue() {
    RunMatching(Clock::Scaled);
    RunMatching(Clock::Unscaled);
}

void Routines::RunEndOfFrame() { RunMatching(Clock::EndOfFrame); }

void Routines::Clear() { S().routines.clear(); }

std::size_t Routines::Count() {
    return static_cast<std::size_t>(std::count_if(S().routines.begin(), S().routines.end(),
                                                  [](const Routine& r) { return !r.stopped; }));
}

}  // namespace hm
