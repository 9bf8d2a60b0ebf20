// What the tamper check costs: a SetInt + GetInt pair through ZorvikPlayerPrefs (the value,
// its digest and its salt index in one transaction, and a digest checked on the read) against
// a raw SQLite upsert of one entry, on the same kind of profile file. Prints the ratio; the
// goal is under 3x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace {

// Both sides start from a profile of about this size: the first-run defaults and some stars.
constexpr int kProfileEntries = 120;

constexpr const char* kRawName = "RawSqliteUpsert";
constexpr const char* kProtectedName = "ProtectedSetGetPair";

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "harrowmark-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void ProtectedSetGetPair(benchmark::State& state) {
    ScratchDirectory directory;
    auto store = hm::PreferenceStore::Open(directory.File("profile.sqlite"));
    hm::ZorvikPlayerPrefs::SetStore(store.get());
    hm::ZorvikPlayerPrefs::SetKeys(hm::BuiltInProfileKeys());
    for (int i = 0; i < kProfileEntries / 3; ++i) hm::ZorvikPlayerPrefs::SetInt("Level_" + std::to_string(i), 3);

    int gold = 0;
    for (auto _ : state) {
        hm::ZorvikPlayerPrefs::SetInt(hm::PlayerPrefsKeys::GoldCoins, ++gold);
        benchmark::DoNotOptimize(hm::ZorvikPlayerPrefs::GetInt(hm::PlayerPrefsKeys::GoldCoins));
    }
    if (hm::ZorvikPlayerPrefs::GetInt(hm::PlayerPrefsKeys::GoldCoins) != gold) state.SkipWithError("value lost");
    state.SetItemsProcessed(state.iterations());
    hm::ZorvikPlayerPrefs::SetStore(nullptr);
}

// The same file settings and table as the profile: WAL, NORMAL syncing, one autocommitted upsert.
void RawSqliteUpsert(benchmark::State& state) {
    ScratchDirectory directory;
    sqlite3* connection = nullptr;
    sqlite3_open(directory.File("raw.sqlite").c_str(), &connection);
    sqlite3_exec(connection,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                 " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'), value ANY NOT NULL)"
                 " WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(connection,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, 'int', ?2)"
                       " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    auto write = [&](const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        const int code = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return code == SQLITE_DONE;
    };
    for (int i = 0; i < kProfileEntries; ++i) write("Level_" + std::to_string(i), 3);

    const std::string key(hm::PlayerPrefsKeys::GoldCoins);
    int gold = 0;
    for (auto _ : state) {
        if (!write(key, ++gold)) state.SkipWithError("upsert failed");
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(upsert);
    sqlite3_close(connection);
}

// Disk timings wander with the machine's load; the ratio is taken between medians of runs.
constexpr int kRepetitions = 5;
BENCHMARK(RawSqliteUpsert)->Name(kRawName)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(ProtectedSetGetPair)->Name(kProtectedName)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// Prints as usual and remembers each benchmark's median time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
                timePerIteration_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& Times() const { return timePerIteration_; }

private:
    std::map<std::string, double> timePerIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    hm::Log::SetConsoleLevel(hm::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto raw = reporter.Times().find(kRawName);
    const auto protectedPair = reporter.Times().find(kProtectedName);
    if (raw == reporter.Times().end() || protectedPair == reporter.Times().end() || raw->second <= 0.0) return 0;
    const double ratio = protectedPair->second / raw->second;
    std::printf("protected SetInt+GetInt pair / raw upsert (medians): %.2fx (goal: under 3x)\n", ratio);
    return 0;
}
