/*
 * Checks how the default profile path is chosen from three environment variables. Each case sets
 * or clears all three, so the machine's own settings cannot leak in, and guards put the old values
 * back afterwards. An explicit profile path comes first, then the data folder, then the home
 * folder.
 */
#include "platform/store/profile_path.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace hm {
namespace {

// Sets or clears one environment variable for the life of a test, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied at once, because the pointer from getenv may no longer be valid after setenv.
        if (const char* old = getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // A variable that was unset is removed again and not left empty; the two are different
        // states.
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Not copied, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> previous_;
};

struct PathCase {
    const char* name;
    // In these three fields null means unset, while "" means set but empty.
    const char* profile;   // HARROWMARK_PROFILE
    const char* dataHome;  // XDG_DATA_HOME
    const char* home;      // HOME
    const char* expected;
};

const PathCase kPathCases[] = {
    {"VariableWins", "/tmp/mine.sqlite", "/data", "/home/p", "/tmp/mine.sqlite"},
    {"DataHome", nullptr, "/data", "/home/p", "/data/harrowmark/profile.sqlite"},
    {"EmptyVariableIgnored", "", "/data", "/home/p", "/data/harrowmark/profile.sqlite"},
    {"HomeWithoutDataHome", nullptr, nullptr, "/home/p", "/home/p/.local/share/harrowmark/profile.sqlite"},
    {"RelativeDataHomeIgnored", nullptr, "data", "/home/p", "/home/p/.local/share/harrowmark/profile.sqlite"},
};

class DefaultProfilePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultProfilePathTest, FollowsTheEnvironment) {
    // All three guards live until the end of the test, so the path is computed while every one of
    // them is in force.
    ScopedEnvironment profile("HARROWMARK_PROFILE", GetParam().profile);
    ScopedEnvironment dataHome("XDG_DATA_HOME", GetParam().dataHome);
    ScopedEnvironment home("HOME", GetParam().home);
    EXPECT_EQ(DefaultProfilePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, DefaultProfilePathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace hm
