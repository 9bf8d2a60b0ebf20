// Running the game binary from a test: its exit code, everything it printed and its summary
// (the last line), and reading the JSON files it writes (--dump).
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/assets/json_fields.hpp"
#include "support/dumped_nodes.hpp"  // DumpedNode and DumpedComponent of what --dump writes

namespace hm::test {

struct GameRun {
    int exitCode = -1;
    Json summary;  // the last line printed, parsed (discarded when it is not JSON)
    std::string out;
};

// Runs the game binary with these arguments (stderr with stdout, unless `stderrTo` names a
// file for it).
inline GameRun RunGameBinary(const std::string& args, const std::string& stderrTo = "&1") {
    const std::string command = std::string(HARROWMARK_BINARY) + " " + args + " 2>" + stderrTo;
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::string last;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        run.out += buffer.data();
        last = buffer.data();
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.summary = Json::parse(last, nullptr, false);
    return run;
}

// How many times `fragment` appears in what the run printed.
inline int Count(const GameRun& run, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = run.out.find(fragment); at != std::string::npos; at = run.out.find(fragment, at + 1)) ++count;
    return count;
}

inline Json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

}  // namespace hm::test
