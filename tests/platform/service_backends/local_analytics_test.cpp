// The desktop's analytics: one line per run in analytics.log of the state directory, and
// nothing else; the state directory follows the XDG rules.
#include "platform/service_backends/local_analytics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/service_backends/services_test_support.hpp"
#include "platform/service_backends/state_directory.hpp"
#include "support/profile_store.hpp"

namespace hm {
namespace {

// A file that cannot be opened gives an empty string, so a missing log fails the expectations of
// the caller instead of throwing here.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LocalAnalytics, RecordsTheFirstStartOfTheRunInItsLogFile) {
    testing::TemporaryDirectory directory;
    const std::string folder = directory.File("state/harrowmark");
    LocalAnalytics analytics(folder);
    EXPECT_FALSE(analytics.AsksForTrackingAuthorisation()) << "a desktop never asks";
    analytics.Initialise("ZorvikAnalytics");
    // The first start wins for the life of the object, whatever name a later call brings.
    analytics.Initialise("LumethAnalytics");
    const std::string text = ReadAll(folder + "/analytics.log");
    EXPECT_NE(text.find("started by ZorvikAnalytics\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("LumethAnalytics"), std::string::npos) << "a second start is absorbed";
    // Counting line ends also catches a second line that does not carry the second name.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);

    // A new object on the same folder stands for the next run. The guard against a second start
    // belongs to the object, so this start is written, and it has to append: one line before, two
    // after.
    LocalAnalytics nextRun(folder);
    nextRun.Initialise("LumethAnalytics");
    const std::string both = ReadAll(folder + "/analytics.log");
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 2) << "each run appends its line";
}

TEST(LocalAnalytics, AFolderThatCannotBeWrittenCostsOneLine) {
    testing::TemporaryDirectory directory;
    // A plain file in the place of a parent folder makes the folder impossible to create, even for
    // root, who ignores file modes. The unnamed stream closes at the end of the statement, so the
    // file exists before the analytics look at it.
    std::ofstream(directory.File("blocker")) << "a file where the folder should be";
    LogCapture log;
    LocalAnalytics analytics(directory.File("blocker/harrowmark"));
    analytics.Initialise("ZorvikAnalytics");
    // The repeated call after a failed start must stay silent too, or the log would hold two
    // lines.
    analytics.Initialise("ZorvikAnalytics");
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("cannot write"));
}

TEST(StateDirectory, FollowsXdgStateHomeWhenAbsoluteElseTheHomeFolder) {
    struct Case {
        std::optional<std::string> stateHome;
        std::string expected;
    };
    testing::ScopedEnvironment home("HOME", "/home/player");
    // A relative value counts as unset: "relative/state" gives the same folder under HOME as no
    // value at all. HOME is fixed above so that the expected paths do not depend on who runs the
    // test.
    for (const Case& c : {Case{"/var/state", "/var/state/harrowmark"},
                          Case{"relative/state", "/home/player/.local/state/harrowmark"},
                          Case{std::nullopt, "/home/player/.local/state/harrowmark"}}) {
        testing::ScopedEnvironment state("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(StateDirectory(), c.expected) << c.stateHome.value_or("(unset)");
    }
}

}  // namespace
}  // namespace hm
