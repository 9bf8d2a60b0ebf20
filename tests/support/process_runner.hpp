// Running the game binary from a test, as a player runs it from a shell. Header-only, so the
// window tests (a program of their own) share it too.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hm::testing {

struct ProcessRun {
    int exitCode = -1;  // -1 when the process could not start or did not exit by itself
    std::string out;    // standard output and standard error, interleaved as written

    // The last line written (the summary line of a run), without its newline.
    std::string LastLine() const {
        std::string text = out;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        const std::size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }
    // How many times `fragment` appears in the output.
    int Count(const std::string& fragment) const {
        int count = 0;
        for (std::size_t at = out.find(fragment); at != std::string::npos; at = out.find(fragment, at + 1)) ++count;
        return count;
    }
};

// Runs the game with `args`, a shell fragment ("--profile ''" passes an empty argument).
inline ProcessRun RunGameBinary(const std::string& args) {
    const std::string command = std::string(HARROWMARK_BINARY) + " " + args + " 2>&1";
    ProcessRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace hm::testing
