/*
 * Forks a child that gives up root, runs the body and writes its text into a pipe. The parent
 * reads that pipe to its end, reaps the child, and turns text and exit status into the result. A
 * text of just "!" means root could not be dropped.
 */
#include "support/unprivileged.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hm::testing {
namespace {

constexpr char kCouldNotDrop = '!';

bool DropRoot() {
    if (geteuid() != 0) return true;
    // Groups go first: after setuid the process may no longer change them.
    return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 && setuid(kUnprivilegedId) == 0;
}

void WriteAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t step = write(descriptor, text.data() + written, text.size() - written);
        if (step <= 0) return;
        written += static_cast<std::size_t>(step);
    }
}

std::string ReadAll(int descriptor) {
    std::string text;
    char buffer[512];
    ssize_t step = 0;
    while ((step = read(descriptor, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(step));
    return text;
}

}  // namespace

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {true, "no pipe to the child"};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        WriteAll(channel[1], DropRoot() ? body() : std::string(1, kCouldNotDrop));
        close(channel[1]);
        // _exit skips the exit handlers and stdio buffers inherited from the test program.
        _exit(0);
    }
    // While the parent held this end open, ReadAll would never see the end of the pipe.
    close(channel[1]);
    // Read before waiting: a report larger than the pipe's buffer would block the child forever.
    const std::string report = ReadAll(channel[0]);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0) return {true, "cannot fork"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {true, "the child died: " + report};
    if (report == std::string(1, kCouldNotDrop)) return {false, {}};
    return {true, report};
}

void GiveToUnprivilegedUser(const std::string& path) {
    if (geteuid() != 0) return;
    [[maybe_unused]] const int ignored = chown(path.c_str(), kUnprivilegedId, kUnprivilegedId);
}

}  // namespace hm::testing
