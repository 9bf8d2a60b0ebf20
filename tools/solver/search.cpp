#include "solver/search.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

#include "solver/aim_fan.hpp"

namespace hm::solver {
namespace {

// How far ahead of a decision point the player may wait, and how long an aim is held.
constexpr int kMaxWait = 600;
constexpr int kMinHold = 10;
constexpr int kMaxHold = 50;
// The probe of a decision point watches the guards this long, so that aims can lead them.
constexpr long kProbeFrames = kMaxWait + kMaxHold + 120;
// The muzzle's place from the player while aiming (forward, right, up), until the first
// position's aim has measured it.
const std::vector<float> kDefaultMuzzle = {0.97f, 0.22f, 1.70f};
// Prefixes kept in the beam must be ready this many frames apart: the next guard's timing differs.
constexpr long kDistinctFrames = 20;
// Kills, all of them heard or seen, after which more straight shots at a decision point are
// not worth sampling.
constexpr long kKillsThatSettleIt = 8;
// Frames a replay runs past the win so that its summary reads the settled end.

using Clock = std::chrono::steady_clock;

// The solver's own random numbers, drawn in a fixed order: the same seed gives the same search.
class Sampler {
public:
    explicit Sampler(std::uint64_t seed) : engine_(seed * 0x9E3779B97F4A7C15ULL + 0x5EED) {}
    double Unit() { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
    float Range(float low, float high) { return low + static_cast<float>(Unit()) * (high - low); }
    int Int(int low, int high) { return low + static_cast<int>(Unit() * (high - low + 1)) % (high - low + 1); }
    // A normal deviate (Box-Muller), for refinements around a good aim.
    float Normal(float sigma) {
        const double u = std::max(Unit(), 1e-12);
        const double v = Unit();
        return static_cast<float>(std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v)) * sigma;
    }

private:
    std::mt19937_64 engine_;
};

// A prefix of a game: the shots so far, and the run that played them with the probe of the
// decision point it ends at.
struct Prefix {
    std::vector<PlannedShot> shots;
    Json script = Json::array();
    long lastRelease = 0;
    RunResult probe;
    // The chance a steady hand repeats every shot so far, each as its room probe showed it.
    double room = 1;
};

struct Candidate {
    const Prefix* parent = nullptr;
    PlannedShot planned;
    Json script;
    RunResult result;
    // The prefix's room times this shot's own, once probed (-1: not probed).
    double room = -1;
};

int Stock(const RunResult& r, const std::string& key) { return r.stock.value(key, 0); }

// What a shot may use, from the stock the prefix left: a fresh profile's 2 of each.
struct Allowed {
    bool bounce = false, curve = false, silence = false, super = false, slowMotion = false;
};

Allowed AllowedBy(const RunResult& probe, bool specials) {
    Allowed a;
    if (!specials) return a;
    a.bounce = Stock(probe, "ReflectedShoots") > 0;
    a.curve = Stock(probe, "CurvedShoots") > 0;
    a.silence = Stock(probe, "SilenceShoots") > 0;
    a.super = Stock(probe, "SuperShoot") > 0;
    a.slowMotion = Stock(probe, "Slowmotion") > 0;
    return a;
}

// Taps before the press (they delay it by a frame each): used to lead a moving guard.
int TapCount(const Shot& shot, const HudState& hud) {
    int taps = (static_cast<int>(shot.shape) - static_cast<int>(hud.shownShape) + kShotShapeCount) % kShotShapeCount;
    taps += shot.silenced != hud.silenceArmed ? 1 : 0;
    taps += shot.super != hud.superArmed ? 1 : 0;
    taps += shot.slowMotion ? 1 : 0;
    return taps;
}

class Search {
public:
    Search(const SearchOptions& options, WorkerPool& pool)
        : options_(options), pool_(pool), sampler_(options.seed), start_(Clock::now()) {}

    // Straight shots first, specials where they find no clean kill; when that finds no
    // three-star win, a second search lets every shot use the stock from the start.
    Solution Run();

private:
    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    bool OutOfTime() const { return Elapsed() > options_.budgetSeconds; }
    void Say(const std::string& line) const {
        if (options_.progress) options_.progress(line);
    }

    RunRequest Request(const Json& script, long judgedRelease) const {
        RunRequest r;
        r.level = options_.level;
        r.seed = options_.seed;
        r.script = script;
        r.judgedRelease = judgedRelease;
        return r;
    }

    // Plays the prefix again and watches the guards from its decision point on.
    std::vector<RunResult> Probe(const std::vector<const Prefix*>& prefixes) {
        std::vector<RunRequest> requests;
        for (const Prefix* p : prefixes) {
            RunRequest r = Request(p->script, p->lastRelease);
            r.lookahead = kProbeFrames;
            r.recordGuards = true;
            r.fanMuzzle = muzzle_;
            requests.push_back(std::move(r));
        }
        return pool_.RunAll(requests);
    }

    Shot RandomShot(const Prefix& parent, const Allowed& allowed, bool aimed) {
        Shot shot;
        shot.wait = sampler_.Unit() < 0.35 ? sampler_.Int(0, 60) : sampler_.Int(0, kMaxWait);
        shot.hold = sampler_.Int(kMinHold, kMaxHold);
        shot.length = sampler_.Range(0.75f, 1.0f);
        // With the stock open, one special a shot as a rule, now and then two.
        std::vector<int> kinds;  // 1 bounce, 2 and 3 the curves, 4 silenced, 5 super, 6 slow motion
        const bool open[] = {allowed.bounce, allowed.curve, allowed.curve, allowed.silence, allowed.super, allowed.slowMotion};
        for (int kind = 1; kind <= 6; ++kind)
            if (open[kind - 1]) kinds.push_back(kind);
        const int picks = kinds.empty() ? 0 : (sampler_.Unit() < 0.25 ? 2 : 1);
        for (int pick = 0; pick < picks; ++pick) {
            switch (kinds[static_cast<std::size_t>(sampler_.Int(0, static_cast<int>(kinds.size()) - 1))]) {
                case 1: shot.shape = ShotShape::Bounce; break;
                case 2: shot.shape = ShotShape::CurveLeft; break;
                case 3: shot.shape = ShotShape::CurveRight; break;
                case 4: shot.silenced = true; break;
                case 5: shot.super = true; break;
                default: shot.slowMotion = true; break;
            }
        }
        // Silence is what most shaped shots near a guard need besides: often added.
        if (allowed.silence && !shot.silenced && sampler_.Unit() < 0.3) shot.silenced = true;
        // A mode the last shot left armed stays armed (a player would not switch it off), and
        // what the proof does not need is taken out once the level is won.
        const RunResult& at = parent.probe;
        if (at.hud.silenceArmed && Stock(at, "SilenceShoots") > 0 && !options_.linearOnly) shot.silenced = true;
        if (at.hud.superArmed && Stock(at, "SuperShoot") > 0 && !options_.linearOnly) shot.super = true;
        shot.angleDegrees = sampler_.Range(0.0f, 360.0f);
        const std::vector<int> living = LivingGuards(parent.probe);
        if (aimed && !living.empty()) {
            std::vector<int> targets = {living[static_cast<std::size_t>(sampler_.Int(0, static_cast<int>(living.size()) - 1))]};
            // A super shot flies on through a guard: now and then it is aimed to take two.
            if (shot.super && living.size() >= 2 && sampler_.Unit() < 0.6) {
                const int second = living[static_cast<std::size_t>(sampler_.Int(0, static_cast<int>(living.size()) - 1))];
                if (second != targets.front()) targets.push_back(second);
            }
            const long release = shot.wait + TapCount(shot, parent.probe.hud) + kDragFrames + shot.hold;
            if (shot.shape != ShotShape::Straight) shot.length = 1;  // the fan's curves bend as a full drag does
            if (AimAlongFan(parent.probe, targets, release, shot)) shot.angleDegrees = Wrap(shot.angleDegrees + sampler_.Normal(0.3f));
        }
        return shot;
    }

    Shot Refined(const Shot& around, float scale) {
        Shot shot = around;
        shot.angleDegrees = Wrap(shot.angleDegrees + sampler_.Normal(0.8f * scale));
        shot.wait = std::clamp(shot.wait + static_cast<int>(std::lround(sampler_.Normal(5.0f * scale))), 0, kMaxWait);
        shot.hold = std::clamp(shot.hold + static_cast<int>(std::lround(sampler_.Normal(3.0f * scale))), kMinHold, kMaxHold);
        shot.length = std::clamp(shot.length + sampler_.Normal(0.05f * scale), 0.7f, 1.0f);
        return shot;
    }

    Candidate Make(const Prefix& parent, const Shot& shot) const {
        Candidate c;
        c.parent = &parent;
        c.planned.shot = shot;
        c.planned.readyFrame = parent.probe.readyFrame;
        c.planned.hud = parent.probe.hud;
        c.script = parent.script;
        for (Json& e : ShotEvents(shot, parent.probe.readyFrame, parent.probe.hud, c.planned.releaseFrame))
            c.script.push_back(std::move(e));
        return c;
    }

    // Plays the candidates; `lookahead` frames past the next decision point show the alerts a
    // shot sets off later.
    void Play(std::vector<Candidate>& candidates, long lookahead = RunRequest{}.lookahead) {
        std::vector<RunRequest> requests;
        for (const Candidate& c : candidates) {
            requests.push_back(Request(c.script, c.planned.releaseFrame));
            requests.back().lookahead = lookahead;
        }
        std::vector<RunResult> results = pool_.RunAll(requests);
        for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i].result = std::move(results[i]);
    }

    // A candidate that moves the game on: a kill more than its prefix, not lost, no bystander.
    static bool Progresses(const Candidate& c) {
        return c.result.error.empty() && !c.result.bystanderHit && c.result.outcome != "lost" &&
               c.result.kills > c.parent->probe.kills;
    }

    bool Goal(const Candidate& c) const {
        if (!c.result.error.empty() || c.result.bystanderHit || c.result.outcome != "won") return false;
        return options_.linearOnly || c.result.stars >= 3;
    }

    // Better first: progress, the score it can still end with, fewer alerts, a nearer miss,
    // an earlier decision point; ties by the candidate's place in the list.
    static bool Better(const Candidate& a, const Candidate& b) {
        const bool pa = Progresses(a), pb = Progresses(b);
        if (pa != pb) return pa;
        const bool wa = a.result.outcome == "won", wb = b.result.outcome == "won";
        if (wa != wb) return wa;
        if (a.result.kills != b.result.kills) return a.result.kills > b.result.kills;
        if (a.result.scorePotential != b.result.scorePotential) return a.result.scorePotential > b.result.scorePotential;
        if (a.result.alertsAtReady != b.result.alertsAtReady) return a.result.alertsAtReady < b.result.alertsAtReady;
        // Alerts still to come (a guard finding a body) may be prevented by the next shot: a
        // lesser fault than the shot's own.
        if (a.result.LateAlerts() != b.result.LateAlerts()) return a.result.LateAlerts() < b.result.LateAlerts();
        const int sa = Specials(a.planned.shot), sb = Specials(b.planned.shot);
        if (sa != sb) return sa < sb;
        // Nearer to one more kill (a miss, or a super shot lining up a second guard).
        if (!pa && std::abs(a.result.headMiss - b.result.headMiss) > 1e-4f) return a.result.headMiss < b.result.headMiss;
        const long ra = a.result.readyFrame ? a.result.readyFrame : a.result.endFrame;
        const long rb = b.result.readyFrame ? b.result.readyFrame : b.result.endFrame;
        if (ra != rb) return ra < rb;
        return a.result.headMiss < b.result.headMiss;
    }

    int BeamWidth() const { return options_.beamWidth * widen_; }

    static int Specials(const Shot& shot) {
        return (shot.shape != ShotShape::Straight ? 1 : 0) + (shot.silenced ? 1 : 0) + (shot.super ? 1 : 0) + (shot.slowMotion ? 1 : 0);
    }

    static bool Usable(const Candidate& c) {
        return c.result.error.empty() && !c.result.bystanderHit && c.result.outcome != "lost";
    }

    // Sampling and refining at the beam's decision points; `specials` lets shots use stock.
    long CleanKills(const std::vector<Candidate>& all) const {
        return std::count_if(all.begin(), all.end(), [](const Candidate& c) {
            return Progresses(c) && c.result.alertsAtReady == c.parent->probe.alertsAtReady;
        });
    }

    // Whether more samples or finer aims can wait: a goal is in, the time is up, or enough
    // clean kills fill the next beam (two for each of its prefixes, so that the best are kept).
    bool Enough(const std::vector<Candidate>& all) const {
        return OutOfTime() || CleanKills(all) >= 2L * BeamWidth() ||
               std::any_of(all.begin(), all.end(), [this](const Candidate& c) { return Goal(c); });
    }

    // Sampling and refining at the beam's decision points; `specials` lets shots use stock.
    // Samples come in rounds, and stop once enough clean kills are in.
    std::vector<Candidate> Explore(const std::vector<Prefix>& beam, bool specials) {
        std::vector<Candidate> all;
        constexpr int kRounds = 4;
        // Straight shots that kill but are all heard or seen will not turn clean with more
        // samples: the specials are the next thing to try, unless straight shots are all there is.
        const auto futile = [&all, specials, this] {
            return !specials && !options_.linearOnly && CleanKills(all) == 0 &&
                   std::count_if(all.begin(), all.end(), Progresses) >= kKillsThatSettleIt;
        };
        for (int round = 0; round < kRounds && !(round > 0 && (Enough(all) || futile())); ++round) {
            std::vector<Candidate> batch;
            for (const Prefix& parent : beam) {
                const Allowed allowed = AllowedBy(parent.probe, specials && !options_.linearOnly);
                for (int i = 0; i < options_.samplesPerPoint * widen_ / kRounds; ++i)
                    batch.push_back(Make(parent, RandomShot(parent, allowed, i % 4 != 3)));
            }
            Play(batch);
            for (Candidate& c : batch) all.push_back(std::move(c));
        }
        for (float scale : {1.0f, 0.4f}) {
            // Enough clean kills to fill the beam: finer aims would not change the next round.
            if (Enough(all) || futile()) break;
            std::vector<std::size_t> order = Order(all);
            std::vector<Candidate> refined;
            int aims = 0;
            for (std::size_t index : order) {
                const Candidate& c = all[index];
                if (!Usable(c) || c.result.shots <= c.parent->probe.shots) continue;
                if (!Progresses(c) && c.result.headMiss > 3.0f) continue;
                // A shot heard by a guard stays heard however finely it is aimed.
                if (c.result.alertsAtReady > c.parent->probe.alertsAtReady) continue;
                for (int k = 0; k < options_.refinementsPerAim; ++k) refined.push_back(Make(*c.parent, Refined(c.planned.shot, scale)));
                if (++aims >= options_.refinedAims) break;
            }
            if (refined.empty()) break;
            Play(refined);
            for (Candidate& c : refined) all.push_back(std::move(c));
        }
        return all;
    }

    // Candidates that do equally well by every measure of Better but their decision point
    // and their miss: the ones among which room decides.
    static bool SameRank(const Candidate& a, const Candidate& b) {
        return Progresses(a) == Progresses(b) && (a.result.outcome == "won") == (b.result.outcome == "won") &&
               a.result.kills == b.result.kills && a.result.scorePotential == b.result.scorePotential &&
               a.result.alertsAtReady == b.result.alertsAtReady && a.result.LateAlerts() == b.result.LateAlerts() &&
               Specials(a.planned.shot) == Specials(b.planned.shot);
    }

    // A variation of a candidate's shot does as well as the candidate: no fewer kills, no more
    // alerts, no lower score to come, and the same win.
    static bool AsGood(const RunResult& v, const Candidate& c) {
        if (!v.error.empty() || v.bystanderHit || v.outcome == "lost") return false;
        if (c.result.outcome == "won" && (v.outcome != "won" || v.stars < c.result.stars)) return false;
        return v.kills >= c.result.kills && v.alertsAtReady <= c.result.alertsAtReady &&
               v.LateAlerts() <= c.result.LateAlerts() && v.scorePotential >= c.result.scorePotential;
    }

    // When the player is ready again after the candidate's shot, or, once it won, when it won.
    static long Moment(const Candidate& c) { return c.result.readyFrame ? c.result.readyFrame : c.result.wonFrame; }

    std::vector<std::size_t> RankedByRoom(std::vector<Candidate>& all, std::vector<std::size_t> order);

    static std::vector<std::size_t> Order(const std::vector<Candidate>& all) {
        std::vector<std::size_t> order(all.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) { return Better(all[a], all[b]); });
        return order;
    }

    static std::string Describe(const Candidate& c) {
        std::ostringstream s;
        const Shot& shot = c.planned.shot;
        s << ShotShapeName(shot.shape) << (shot.silenced ? " silenced" : "") << (shot.super ? " super" : "")
          << (shot.slowMotion ? " slow-motion" : "") << " at " << std::lround(shot.angleDegrees) << "° after "
          << shot.wait << " frames: " << c.result.kills << "/" << c.result.guards << " guards, " << c.result.alertsAtReady
          << " alerts";
        if (c.result.LateAlerts() > 0) s << " (" << c.result.LateAlerts() << " more soon after)";
        s << ", score " << c.result.scoreAtReady << ", " << c.result.outcome;
        if (c.result.bystanderHit) s << ", touches bystander " << c.result.bystanderName;
        if (!Progresses(c) && c.result.headMiss < 1e8f) s << ", misses a head by " << std::round(c.result.headMiss * 100) / 100 << " m";
        return s.str();
    }

    // Where the muzzle stands while the player aims, from a first aim held at the first position.
    void MeasureMuzzle();
    Solution RunPass(bool specialsEverywhere);
    Json ScriptOf(std::vector<PlannedShot>& shots) const;
    void SpareStock(Solution& solution);
    Solution Finish(const Candidate& winner);
    void Recentre(Solution& solution);

    const SearchOptions& options_;
    WorkerPool& pool_;
    Sampler sampler_;
    Clock::time_point start_;
    Json freshStock_ = Json::object();  // the stock a new player starts the level with
    HudState freshHud_;  // the HUD a new player finds at the first decision point
    int widen_ = 1;  // how many times the options' breadth the current pass searches
    std::vector<float> muzzle_ = kDefaultMuzzle;
};

void Search::MeasureMuzzle() {
    Shot ahead;  // straight up the screen, held
    long release = 0;
    RunRequest r = Request(Json::array(), 0);
    for (Json& e : ShotEvents(ahead, 5, HudState{}, release))
        if (e.value("type", "") != "up") r.script.push_back(std::move(e));
    r.lookahead = 40;
    const RunResult held = pool_.RunAll({r}).front();
    if (held.muzzle.size() == 3) muzzle_ = held.muzzle;
}

Solution Search::Run() {
    MeasureMuzzle();
    Solution first = RunPass(false);
    if (first.found || OutOfTime()) return first;
    // The budget left goes to wider searches: more samples and prefixes each time, the stock
    // open at every shot (unless straight shots only are asked for).
    Solution last = first;
    for (widen_ = 2; widen_ < 2 + options_.widerPasses && !OutOfTime(); ++widen_) {
        Say(options_.linearOnly ? "no win yet; searching again, wider"
                                : "no three-star win yet; searching again, wider, with the special stock at every shot");
        last = RunPass(!options_.linearOnly);
        if (last.found) return last;
    }
    if (widen_ > 2) last.why = first.why + "; searching wider until the budget ran out: " + last.why;
    if (last.script.empty()) last.script = first.script;
    return last;
}

Solution Search::RunPass(bool specialsEverywhere) {
    Solution failed;
    Prefix root;
    root.probe = Probe({&root}).front();
    if (!root.probe.error.empty()) {
        failed.why = root.probe.error;
        return failed;
    }
    if (!root.probe.readyFrame) {
        failed.why = "the player is never ready to shoot at the first position (" + root.probe.outcome + ")";
        return failed;
    }
    freshStock_ = root.probe.stock;
    freshHud_ = root.probe.hud;
    std::vector<Prefix> beam;
    beam.push_back(std::move(root));
    std::string best;
    for (int depth = 0; !beam.empty(); ++depth) {
        const int position = beam.front().probe.positionIndex + 1;
        Say("shot " + std::to_string(depth + 1) + ": " + std::to_string(beam.size()) + " prefixes, " +
            std::to_string(static_cast<long>(Elapsed())) + " s, " + std::to_string(pool_.runs()) + " runs of " +
            std::to_string(pool_.runs() ? pool_.framesRun() / pool_.runs() : 0) + " frames on average");
        std::vector<Candidate> all = Explore(beam, specialsEverywhere);
        // Specials where no straight kill is spotless: none unheard, unseen, and raising no
        // alert a moment later either (the next shot may prevent that, a special may avoid it).
        const bool spotless = std::any_of(all.begin(), all.end(), [](const Candidate& c) {
            return Progresses(c) && c.result.alertsAtReady == c.parent->probe.alertsAtReady && c.result.LateAlerts() == 0;
        });
        if (!options_.linearOnly && !specialsEverywhere && !spotless && !OutOfTime()) {
            Say("shot " + std::to_string(depth + 1) + ": straight shots find no spotless kill; trying the special shots");
            for (Candidate& c : Explore(beam, true)) all.push_back(std::move(c));
        }
        std::vector<std::size_t> order = RankedByRoom(all, Order(all));
        if (!order.empty()) {
            best = Describe(all[order.front()]);
            failed.script = all[order.front()].script;  // what a designer replays to see why
        }
        const long kills = std::count_if(all.begin(), all.end(), Progresses);
        Say("shot " + std::to_string(depth + 1) + ": " + std::to_string(all.size()) + " candidates, " +
            std::to_string(kills) + " kill; best: " + best);
        for (std::size_t index : order)
            if (Goal(all[index])) return Finish(all[index]);
        if (OutOfTime()) {
            failed.why = "the budget of " + std::to_string(static_cast<long>(options_.budgetSeconds)) +
                         " s ran out at shot " + std::to_string(depth + 1) + "; best: " + best;
            return failed;
        }
        // The next beam: the best progressing candidates at distinct decision points.
        std::vector<Prefix> next;
        for (std::size_t index : order) {
            const Candidate& c = all[index];
            if (!Progresses(c) || c.result.outcome == "won" || !c.result.readyFrame) continue;
            const bool duplicate = std::any_of(next.begin(), next.end(), [&c](const Prefix& p) {
                return p.probe.kills == c.result.kills && p.probe.scorePotential == c.result.scorePotential &&
                       std::abs(p.probe.readyFrame - c.result.readyFrame) <= kDistinctFrames;
            });
            if (duplicate) continue;
            Prefix p;
            p.shots = c.parent->shots;
            p.shots.push_back(c.planned);
            p.script = c.script;
            p.lastRelease = c.planned.releaseFrame;
            p.probe = c.result;
            // Not probed: its own room unknown, counted as an even chance.
            p.room = c.room >= 0 ? c.room : c.parent->room * 0.5;
            next.push_back(std::move(p));
            if (static_cast<int>(next.size()) >= BeamWidth()) break;
        }
        if (next.empty()) {
            const bool anyWin = std::any_of(all.begin(), all.end(), [](const Candidate& c) { return c.result.outcome == "won"; });
            failed.why = anyWin ? "no win with three stars found; best: " + best
                                : "no shot at position " + std::to_string(position) + " kills a guard unseen; best: " + best;
            return failed;
        }
        std::vector<const Prefix*> toProbe;
        for (const Prefix& p : next) toProbe.push_back(&p);
        std::vector<RunResult> probes = Probe(toProbe);
        // The candidates of this round point into the old beam; none is used past here.
        beam.clear();
        for (std::size_t i = 0; i < next.size(); ++i) {
            next[i].probe = std::move(probes[i]);
            if (next[i].probe.error.empty() && next[i].probe.readyFrame) beam.push_back(std::move(next[i]));
        }
    }
    failed.why = "no decision point left; best: " + best;
    return failed;
}

// The first few progressing candidates of each rank are probed for their room (their shot
// turned and shifted a little either way, the game judging each variation as it judged the
// shot) and go first in their rank, roomiest first: the search then keeps, and the beam goes on
// from, the kills a person could repeat. Ranks keep their order, and a rank's unprobed
// candidates follow its probed ones.
std::vector<std::size_t> Search::RankedByRoom(std::vector<Candidate>& all, std::vector<std::size_t> order) {
    if (!options_.rankByRoom || OutOfTime()) return order;
    // Within a rank, a few probes for each moment the player is ready again, so that a later
    // moment (a guard pausing, say) is weighed against the earliest.
    constexpr int kProbesPerMoment = 3;
    std::vector<std::size_t> probed, probedInRank;
    for (std::size_t i = 0; i < order.size() && static_cast<int>(probed.size()) < options_.roomProbesPerShot; ++i) {
        const Candidate& c = all[order[i]];
        if (i > 0 && !SameRank(c, all[order[i - 1]])) probedInRank.clear();
        if (!Progresses(c) || static_cast<int>(probedInRank.size()) >= options_.roomProbesPerRank) continue;
        const long atMoment = std::count_if(probedInRank.begin(), probedInRank.end(), [&](std::size_t r) {
            return std::abs(Moment(all[r]) - Moment(c)) <= kDistinctFrames;
        });
        if (atMoment >= kProbesPerMoment) continue;
        probed.push_back(order[i]);
        probedInRank.push_back(order[i]);
    }
    if (probed.empty()) return order;
    const std::vector<int> shifts = RoomProbeShifts(options_.roomProbe);
    std::vector<RunRequest> requests;
    for (std::size_t index : probed) {
        const Candidate& c = all[index];
        const std::vector<Json> scripts = RoomProbeScripts(c.script, ShotsOf(c.script).back(), options_.roomProbe);
        for (std::size_t k = 0; k < scripts.size(); ++k)
            requests.push_back(Request(scripts[k], std::max(1L, c.planned.releaseFrame + shifts[k])));
    }
    const std::vector<RunResult> results = pool_.RunAll(requests);
    for (std::size_t p = 0; p < probed.size(); ++p) {
        Candidate& c = all[probed[p]];
        std::vector<bool> won;
        for (std::size_t k = 0; k < shifts.size(); ++k) won.push_back(AsGood(results[p * shifts.size() + k], c));
        c.room = c.parent->room * CentredSuccess(RoomProbeWindow(options_.roomProbe, won), options_.windowScan);
    }
    // Within each run of equal rank, the probed by the room of the whole proof so far (a roomy
    // last shot does not make up for a narrow first one), then the rest as they were.
    for (auto rank = order.begin(); rank != order.end();) {
        auto end = rank + 1;
        while (end != order.end() && SameRank(all[*end], all[*rank])) ++end;
        std::stable_sort(rank, end, [&all](std::size_t a, std::size_t b) { return all[a].room > all[b].room; });
        rank = end;
    }
    return order;
}

// The script of these shots, each pressed at the frame it was planned for: the HUD each shot
// finds follows from the shots before it (the selector shows the last shape picked; a mode stays
// armed until its stock runs out), so a shot that no longer taps through the selector waits
// those frames instead.
Json Search::ScriptOf(std::vector<PlannedShot>& shots) const {
    Json script = Json::array();
    HudState hud = freshHud_;
    int silence = freshStock_.value("SilenceShoots", 0);
    int super = freshStock_.value("SuperShoot", 0);
    for (PlannedShot& planned : shots) {
        const long press = planned.readyFrame + planned.shot.wait + TapCount(planned.shot, planned.hud);
        planned.hud = hud;
        planned.shot.wait = static_cast<int>(std::max(0L, press - planned.readyFrame - TapCount(planned.shot, hud)));
        for (Json& e : ShotEvents(planned.shot, planned.readyFrame, hud, planned.releaseFrame)) script.push_back(std::move(e));
        hud.shownShape = planned.shot.shape;
        hud.silenceArmed = planned.shot.silenced && --silence > 0;
        hud.superArmed = planned.shot.super && --super > 0;
    }
    return script;
}

// A won script may carry specials it does not need (a bounce where no mirror is in the way, a
// silenced shot nobody would hear): each is taken out in turn, and kept out when the level is
// still won as well, so the proof spends only the stock a player needs.
void Search::SpareStock(Solution& solution) {
    for (bool spared = true; spared && !OutOfTime();) {
        spared = false;
        std::vector<std::vector<PlannedShot>> tries;
        for (std::size_t i = 0; i < solution.shots.size(); ++i) {
            const Shot& shot = solution.shots[i].shot;
            for (int feature = 0; feature < 4; ++feature) {
                std::vector<PlannedShot> plainer = solution.shots;
                Shot& s = plainer[i].shot;
                if (feature == 0 && shot.shape != ShotShape::Straight) s.shape = ShotShape::Straight;
                else if (feature == 1 && shot.silenced) s.silenced = false;
                else if (feature == 2 && shot.super) s.super = false;
                else if (feature == 3 && shot.slowMotion) s.slowMotion = false;
                else continue;
                tries.push_back(std::move(plainer));
            }
        }
        if (tries.empty()) return;
        std::vector<RunRequest> requests;
        std::vector<Json> scripts;
        for (std::vector<PlannedShot>& plainer : tries) {
            scripts.push_back(ScriptOf(plainer));
            requests.push_back(Request(scripts.back(), plainer.back().releaseFrame));
            requests.back().lookahead = 0;
        }
        const std::vector<RunResult> results = pool_.RunAll(requests);
        for (std::size_t t = 0; t < tries.size() && !spared; ++t) {
            const RunResult& r = results[t];
            const bool wins = r.error.empty() && !r.bystanderHit && r.outcome == "won" &&
                              (options_.linearOnly || r.stars >= 3) && r.score >= solution.result.score;
            if (!wins) continue;
            solution.shots = tries[t];
            solution.script = scripts[t];
            solution.result = r;
            spared = true;
        }
    }
}

Solution Search::Finish(const Candidate& winner) {
    Solution s;
    s.found = true;
    s.shots = winner.parent->shots;
    s.shots.push_back(winner.planned);
    s.script = winner.script;
    s.result = winner.result;
    SpareStock(s);
    if (options_.recentre) {
        Say("won with " + std::to_string(s.result.stars) + " stars, score " + std::to_string(s.result.score) + " after " +
            std::to_string(static_cast<long>(Elapsed())) + " s; moving each shot to the middle of its room");
        Recentre(s);
    }
    s.frames = s.result.wonFrame + kFramesAfterWin;
    s.threeStarsScore = s.result.threeStarsScore;
    for (const std::string& key : StockKeys()) s.stockUsed[key] = freshStock_.value(key, 0) - Stock(s.result, key);
    s.difficulty = RoomDifficulty(s.windows, options_.windowScan);
    s.seconds = Elapsed();
    s.runs = pool_.runs();
    return s;
}

// Each shot moved to the middle of its room, with the rest of the proof as it stands; the
// proof must still win as it won, with no lower score.
void Search::Recentre(Solution& solution) {
    const int score = solution.result.score;
    const bool linearOnly = options_.linearOnly;
    const WinTest wins = [score, linearOnly](const RunResult& r) {
        return r.error.empty() && !r.bystanderHit && r.outcome == "won" && (linearOnly || r.stars >= 3) && r.score >= score;
    };
    const long frames = solution.result.wonFrame + kFramesAfterWin;
    WindowedScript windowed =
        RecentreShots(options_.level, options_.seed, solution.script, frames, wins, pool_, options_.windowScan);
    if (!wins(windowed.result)) return;  // the windows moved nothing that still wins alone
    solution.script = std::move(windowed.script);
    solution.result = std::move(windowed.result);
    solution.windows = std::move(windowed.windows);
    solution.fragile = std::move(windowed.fragile);
}

}  // namespace

Solution Solve(const SearchOptions& options, WorkerPool& pool) { return Search(options, pool).Run(); }

}  // namespace hm::solver
