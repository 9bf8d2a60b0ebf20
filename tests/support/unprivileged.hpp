// Runs part of a test as a user without privileges, so that file modes and read-only folders
// stop the game as they stop a player: root ignores them. The body runs in a child process
// (forked, so it sees everything the test has set up) and reports what failed as text.
#pragma once

#include <functional>
#include <string>

namespace hm::testing {

// The user the child becomes when the tests run as root ("nobody" on Debian).
inline constexpr unsigned kUnprivilegedId = 65534;

struct UnprivilegedRun {
    bool ran = false;     // false when the child could not give up root (it then did nothing)
    std::string failure;  // empty when the body returned no failure
};

// `body` returns an empty text when all its checks held, else what went wrong.
UnprivilegedRun RunUnprivileged(const std::function<std::string()>& body);

// Hands a path to the unprivileged user when the tests run as root, so the child owns it.
void GiveToUnprivilegedUser(const std::string& path);

}  // namespace hm::testing
