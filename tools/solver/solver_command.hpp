// harrowmark-solve's command line: finds a winning input script for a level, prints it with
// one report line, and (with --write DIR) writes the script and its report beside each other.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "solver/search.hpp"

namespace hm::solver {

struct SolverCommandLine {
    std::string level;  // as given: a scene file the game names, a path on disk or a build index
    int jobs = 0;       // 0: every core
    double budgetSeconds = 240;
    unsigned long long seed = 1;
    bool linearOnly = false;
    std::string writeDir;
    std::string assetDir;
    bool quiet = false;
    bool recentre = false;  // move the stored solution's shots to their rooms' middles instead of searching
    bool help = false;
};

struct SolverParse {
    std::optional<SolverCommandLine> options;
    std::string error;
};

SolverParse ParseSolverCommandLine(const std::vector<std::string>& args);
std::string SolverUsage();

// The level as the game names it ("scenes/levels/port_01.json"), from a build index, a name
// in the asset folder or a file on disk; empty with `error` set when there is no such level.
std::string ResolveLevel(const std::string& given, std::string& error);

// The report of a solution, as --write stores it beside the script.
Json SolutionReport(const Solution& solution, const std::string& level, unsigned long long seed, int jobs);

// Exit codes: 0 a solution printed, 1 none found (one line says why), 2 a bad argument.
int RunSolverCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hm::solver
