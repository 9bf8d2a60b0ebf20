/*
 * Turns the command's arguments into options, settles the asset folder and the level's name, then
 * either searches for a winning script or recentres a stored one. Control runs in that order in
 * RunSolverCommand, and the asset root has to be set before ResolveLevel, which looks names up
 * under it. Both paths make a WorkerPool, collect what they find in a Solution, and share
 * ScriptText and SolutionReport for output. The report is also input: a later --recentre reads
 * back its frames, seed, time and job count. Failures are told by the exit code and a message on
 * the error stream.
 */
#include "solver/solver_command.hpp"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/app/asset_folder.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "solver/worker_pool.hpp"

namespace hm::solver {
namespace {

namespace fs = std::filesystem;

// stod stops at the first character it cannot use, so comparing `used` with the length refuses
// "12abc". It also reads "inf" and "nan", which isfinite turns away; text with no number and
// values out of range throw and end as false.
bool ParseNumber(const std::string& text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && std::isfinite(value);
    } catch (...) {
        return false;
    }
}

// At most nine digits pass, so the largest value is 999999999 and the stoi in ResolveLevel cannot
// overflow a 32-bit int. A sign or a blank makes the text a path instead.
bool IsWholeNumber(const std::string& text) {
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Stem(const std::string& level) { return fs::path(level).stem().string(); }

// Replaces what the file held. A file that cannot be opened gives false as well, since the stream
// is then already in its failed state; the folder has to exist beforehand.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The script as the --input files are written: one event a line.
std::string ScriptText(const Json& script) {
    // The separator goes before each event but the first, and its trailing blank lines the events
    // up behind the bracket. An empty script gives "[]".
    std::string text = "[";
    for (std::size_t i = 0; i < script.size(); ++i) text += (i ? ",\n " : "") + script[i].dump();
    return text + "]\n";
}

// hardware_concurrency may answer 0 when the count is unknown, and a pool needs at least one job.
int CoreCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 1;
}

// Reads DIR/<stem>.json and its report, moves each shot to the middle of its room and writes
// both again; the rest of the report (the search's own figures) stays as it was.
int RecentreStoredSolution(const std::string& level, const std::string& stem, const fs::path& dir,
                           const SolverCommandLine& o, const std::string& assets, std::ostream& out, std::ostream& err) {
    std::ifstream scriptIn(dir / (stem + ".json")), reportIn(dir / (stem + ".report.json"));
    // With exceptions turned off, a missing or malformed file parses to a discarded value, which
    // is neither array nor object. The one check below therefore covers absent files, broken JSON
    // and a report without a whole "frames".
    const Json script = Json::parse(scriptIn, nullptr, false);
    Json report = Json::parse(reportIn, nullptr, false);
    if (!script.is_array() || !report.is_object() || !report.value("frames", Json()).is_number_integer()) {
        err << "harrowmark-solve: no stored solution " << (dir / (stem + ".json")).string() << " with its report\n";
        return 1;
    }
    WorkerPool pool(o.jobs > 0 ? o.jobs : CoreCount(), assets);
    const long frames = report["frames"].get<long>();
    // The seed in the report comes before --seed, because the stored script won under that seed
    // and may lose under another.
    const unsigned long long seed = report.value("seed", o.seed);
    // This replay sets the bar for all that follows: its score is the least a moved script may
    // reach.
    const RunResult stored = pool.RunAll({ReplayRequest(level, seed, script, frames)}).front();
    const int score = stored.score;
    // With a stored score of 1200, a variation that wins with 1199 counts as lost, so recentring
    // cannot trade points for room. Three stars are asked for too, except with --linear-only,
    // where any win will do.
    const WinTest wins = [&](const RunResult& r) {
        return r.error.empty() && !r.bystanderHit && r.outcome == "won" && (o.linearOnly || r.stars >= 3) && r.score >= score;
    };
    // The windows are measured outward from a winning script, so one that no longer wins has no
    // middle to move to. The stored files are left untouched.
    if (!wins(stored)) {
        err << level << ": the stored solution no longer wins (" << stored.outcome << ")\n";
        return 1;
    }
    const WindowedScript windowed = RecentreShots(level, seed, script, frames, wins, pool);
    Solution solution;
    solution.found = true;
    // Moving the shots can lose the win or some score; the stored script and its own run are then
    // kept together, so that script and result match.
    solution.script = wins(windowed.result) ? windowed.script : script;
    solution.result = wins(windowed.result) ? windowed.result : stored;
    solution.windows = windowed.windows;
    solution.fragile = windowed.fragile;
    // This goes into the report as "frames", which the next --recentre takes as the length of its
    // replays.
    solution.frames = solution.result.wonFrame + kFramesAfterWin;
    solution.difficulty = RoomDifficulty(solution.windows);
    // The moved shots may spend less (a mode armed a shot later, say): what the run spent.
    for (const std::string& key : StockKeys())
        solution.stockUsed[key] = solution.result.stockAtStart.value(key, 0) - solution.result.stock.value(key, 0);
    // The report is built anew, so the search's own figures last only by being carried over here:
    // its time, and below it the job count, with this pool's as the fallback.
    solution.seconds = report.value("solver_seconds", 0.0);
    const Json rewritten = SolutionReport(solution, level, seed, report.value("jobs", pool.jobs()));
    out << ScriptText(solution.script) << rewritten.dump() << std::endl;
    if (!WriteText(dir / (stem + ".json"), ScriptText(solution.script)) ||
        !WriteText(dir / (stem + ".report.json"), rewritten.dump(2) + "\n")) {
        err << "harrowmark-solve: cannot write the solution into " << dir.string() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::string SolverUsage() {
    return "usage: harrowmark-solve [options] LEVEL\n"
           "  LEVEL               a level file as the game names it (scenes/levels/port_01.json),\n"
           "                      a path on disk, or a build index\n"
           "  --jobs N            worker processes (default: every core)\n"
           "  --budget SECONDS    give up after this long (default 240)\n"
           "  --seed S            the run's --seed (default 1)\n"
           "  --linear-only       straight shots only, no silence, super shot or slow motion;\n"
           "                      any win will do\n"
           "  --write DIR         write DIR/<stem>.json (the input script) and <stem>.report.json\n"
           "                      (<stem>.linear.json and .linear.report.json with --linear-only);\n"
           "                      when no win is found, the best script tried as <stem>.best.json\n"
           "  --recentre          instead of searching, move each shot of the stored solution in\n"
           "                      the --write folder to the middle of its room, and rewrite it\n"
           "  --assets DIR        the game's asset folder (default: the one the game finds)\n"
           "  --quiet             no progress lines on stderr\n"
           "On success prints the input script (a JSON array, the game's --input format) and one\n"
           "report line, and exits 0; exits 1 with one line when no win is found, 2 on a bad argument.\n";
}

// `options` is filled in at the very end, so each early return leaves it empty with `error` set,
// and that is how the caller tells failure. --help does not stop the reading: a bad argument after
// it is still an error. An option given twice keeps its last value.
SolverParse ParseSolverCommandLine(const std::vector<std::string>& args) {
    SolverCommandLine o;
    SolverParse parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` past the value so that the loop does not read it again as an option or a
        // level. The next argument is taken whatever it looks like: "--seed -5" hands over "-5",
        // which the digit check then refuses.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string text;
        double number = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--linear-only") {
            o.linearOnly = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--recentre") {
            o.recentre = true;
        } else if (a == "--jobs") {
            // The number is read as a double, so "1e2" means 100 while "2.5" fails the floor test.
            // The range is checked before the cast to int.
            if (!value(text) || !ParseNumber(text, number) || number < 1 || number > 1024 || number != std::floor(number)) {
                parsed.error = "--jobs needs a whole number from 1 to 1024";
                return parsed;
            }
            o.jobs = static_cast<int>(number);
        } else if (a == "--budget") {
            if (!value(text) || !ParseNumber(text, number) || number <= 0 || number > 86400) {
                parsed.error = "--budget needs a number of seconds above 0";
                return parsed;
            }
            o.budgetSeconds = number;
        } else if (a == "--seed") {
            // Nineteen digits stay below the 64-bit limit of 18446744073709551615, so stoull
            // cannot overflow. ParseNumber would not do here, as a double rounds whole numbers
            // above 2^53 and the run would get another seed.
            if (!value(text) || text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
                parsed.error = "--seed needs a whole number";
                return parsed;
            }
            o.seed = std::stoull(text);
        } else if (a == "--write") {
            // An empty folder is refused because an empty writeDir means "write nothing" further
            // on.
            if (!value(o.writeDir) || o.writeDir.empty()) {
                parsed.error = "--write needs a folder";
                return parsed;
            }
        } else if (a == "--assets") {
            if (!value(o.assetDir) || o.assetDir.empty()) {
                parsed.error = "--assets needs a folder";
                return parsed;
            }
        } else if (!a.empty() && a[0] == '-') {
            // Has to come after the known options. A level whose path starts with a dash can be
            // given as "./-name.json".
            parsed.error = "unknown option " + a;
            return parsed;
        } else if (o.level.empty()) {
            o.level = a;
        } else {
            parsed.error = "one level at a time (" + o.level + " and " + a + ")";
            return parsed;
        }
    }
    if (o.level.empty() && !o.help) {
        parsed.error = "no level given";
        return parsed;
    }
    if (o.recentre && o.writeDir.empty()) {
        parsed.error = "--recentre needs --write DIR, the folder of the stored solution";
        return parsed;
    }
    parsed.options = o;
    return parsed;
}

// The order decides what a name means: all digits is a build index even if a file has that name,
// then the asset folder is tried, then the disk.
std::string ResolveLevel(const std::string& given, std::string& error) {
    if (IsWholeNumber(given)) {
        const std::optional<std::string> path = SceneManager::ScenePath(std::stoi(given));
        if (!path) error = "build index " + given + " names no scene in scenes/index.json";
        return path.value_or("");
    }
    // Passing an error_code makes the filesystem calls report trouble instead of throwing, so an
    // unreadable path simply counts as no file.
    std::error_code failure;
    const fs::path root = fs::weakly_canonical(AssetDatabase::Root(), failure);
    if (fs::is_regular_file(AssetDatabase::FullPath(given), failure)) return given;
    if (fs::is_regular_file(given, failure)) {
        // A file of the asset folder goes by the name the game gives it; any other by its path.
        const fs::path file = fs::weakly_canonical(given, failure);
        // lexically_relative compares path text alone, so both sides are made canonical first.
        // With the root at /game/assets, /game/assets/scenes/a.json becomes scenes/a.json, while
        // /tmp/a.json becomes ../../tmp/a.json and is kept as a full path.
        const fs::path relative = file.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
        return file.string();
    }
    error = given + ": no such level file (neither in the asset folder nor on disk)";
    return "";
}

Json SolutionReport(const Solution& solution, const std::string& level, unsigned long long seed, int jobs) {
    Json trajectories = Json::array();
    for (const std::string& shape : solution.result.firedShapes) trajectories.push_back(shape);
    Json windows = Json::array();
    for (const ShotWindow& w : solution.windows) windows.push_back(w.ToJson());
    // RecentreStoredSolution looks up "frames", "seed", "solver_seconds" and "jobs" by these
    // names, so a renamed key must change there too. Difficulty is rounded to hundredths and time
    // to tenths: 12.34 seconds is stored as 12.3.
    return Json{{"level", level},
                {"seed", seed},
                {"frames", solution.frames},
                {"outcome", solution.result.outcome},
                {"score", solution.result.score},
                {"stars", solution.result.stars},
                {"shots", solution.result.shots},
                {"trajectories", trajectories},
                {"stock_used", solution.stockUsed},
                {"windows", windows},
                {"fragile", solution.fragile},
                {"difficulty", std::round(solution.difficulty * 100) / 100},
                {"solver_seconds", std::round(solution.seconds * 10) / 10},
                {"jobs", jobs}};
}

int RunSolverCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SolverParse parsed = ParseSolverCommandLine(args);
    if (!parsed.options) {
        err << "harrowmark-solve: " << parsed.error << "\n" << SolverUsage();
        return 2;
    }
    const SolverCommandLine& o = *parsed.options;
    // Answered before the asset folder is looked for, so the help works without one.
    if (o.help) {
        out << SolverUsage();
        return 0;
    }
    const std::string assets =
        o.assetDir.empty() ? FirstAssetFolder(AssetFolderCandidates(RunningBinaryFolder())) : o.assetDir;
    // scenes/index.json is the mark of an asset folder, asked of a folder named with --assets as
    // well as of one found.
    if (assets.empty() || !fs::is_regular_file(fs::path(assets) / "scenes/index.json")) {
        err << "harrowmark-solve: no asset folder found; name it with --assets\n";
        return 2;
    }
    AssetDatabase::SetRoot(assets);
    std::string error;
    const std::string level = ResolveLevel(o.level, error);
    SceneManager::Shutdown();
    if (level.empty()) {
        err << "harrowmark-solve: " << error << "\n" << SolverUsage();
        return 2;
    }
    // Keeps a straight-shot solution beside the full one, as port_01.linear.json and port_01.json.
    // --recentre uses the same stem, so it needs --linear-only again to find the linear files.
    const std::string stem = Stem(level) + (o.linearOnly ? ".linear" : "");
    const fs::path dir(o.writeDir);
    // Settled before the search, so that a bad folder fails at once and not after minutes of work.
    if (!o.writeDir.empty()) {
        std::error_code failure;
        // Its return value is false for a folder that already exists, so is_directory below gives
        // the verdict.
        fs::create_directories(o.writeDir, failure);
        if (!fs::is_directory(o.writeDir, failure)) {
            err << "harrowmark-solve: cannot make the folder " << o.writeDir << "\n";
            return 2;
        }
        // The script must never take the place of the level it solves.
        const fs::path levelFile = fs::path(level).is_absolute() ? fs::path(level) : fs::path(AssetDatabase::FullPath(level));
        // weakly_canonical accepts a solution file that does not exist yet and sees through links
        // and "..". Solving levels/port_01.json with --write levels is the case it stops.
        if (fs::weakly_canonical(dir / (stem + ".json"), failure) == fs::weakly_canonical(levelFile, failure)) {
            err << "harrowmark-solve: --write " << o.writeDir << " would write the solution over the level itself\n";
            return 2;
        }
    }

    if (o.recentre) return RecentreStoredSolution(level, stem, dir, o, assets, out, err);

    SearchOptions search;
    search.level = level;
    search.seed = o.seed;
    search.budgetSeconds = o.budgetSeconds;
    search.linearOnly = o.linearOnly;
    // The callback holds `err` and `level` by reference, and both outlive the Solve call. endl
    // flushes, so each line shows while the search is still running.
    if (!o.quiet) search.progress = [&err, &level](const std::string& line) { err << level << ": " << line << std::endl; };
    WorkerPool pool(o.jobs > 0 ? o.jobs : CoreCount(), assets);
    const Solution solution = Solve(search, pool);
    if (!solution.found) {
        err << level << ": " << solution.why << "\n";
        // The best try, to replay and watch what goes wrong.
        const fs::path best = dir / (stem + ".best.json");
        // Saving the best try does not change the outcome: the exit code stays 1, and an empty
        // script writes no file.
        if (!o.writeDir.empty() && !solution.script.empty() && WriteText(best, ScriptText(solution.script)))
            err << level << ": the best script tried is in " << best.string() << "\n";
        return 1;
    }
    // Takes the job count from the pool, since o.jobs may be 0 for "every core".
    const Json report = SolutionReport(solution, level, o.seed, pool.jobs());
    // Printed before the files are written, so a failed write still leaves the solution on the
    // output.
    out << ScriptText(solution.script);
    out << report.dump() << std::endl;
    if (!o.writeDir.empty()) {
        if (!WriteText(dir / (stem + ".json"), ScriptText(solution.script)) ||
            !WriteText(dir / (stem + ".report.json"), report.dump(2) + "\n")) {
            err << "harrowmark-solve: cannot write the solution into " << o.writeDir << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace hm::solver
