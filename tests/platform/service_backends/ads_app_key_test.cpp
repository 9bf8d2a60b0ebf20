// The ad service's application key: 32 letters or digits from the build's environment or
// its key file outside the source tree, read once per run, never written to the log.
#include "platform/service_backends/ads_app_key.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.hpp"
#include "platform/service_backends/services_test_support.hpp"
#include "support/profile_store.hpp"

namespace hm {
namespace {

// Checks where AdsAppKeySetting finds its key, which keys it accepts and what it logs. Get
// remembers its answer, so Forget has to come before each fresh read. The fixture points the
// configuration folder at a temporary directory and clears the key's variable, which keeps the
// machine's own settings out; each test then supplies the source it needs.
constexpr const char* kGoodKey = "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6";

class AdsAppKeyTest : public ::testing::Test {
protected:
    void SetUp() override { AdsAppKeySetting::Forget(); }
    void TearDown() override { AdsAppKeySetting::Forget(); }
    void WriteKeyFile(const std::string& text) {
        std::filesystem::create_directories(directory.Path() / "harrowmark");
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before Get reads it.
        std::ofstream(directory.File("harrowmark/ads_app_key")) << text;
    }

    // The order matters: the configuration variable below takes its value from this directory's
    // path, so the directory must be built first.
    testing::TemporaryDirectory directory;
    testing::ScopedEnvironment config{"XDG_CONFIG_HOME", directory.Path().string()};
    testing::ScopedEnvironment variable{AdsAppKeySetting::kEnvironmentVariable, std::nullopt};
};

TEST_F(AdsAppKeyTest, TheEnvironmentGivesTheKeyWithoutALogLine) {
    testing::ScopedEnvironment key(AdsAppKeySetting::kEnvironmentVariable, kGoodKey);
    LogCapture log;
    EXPECT_EQ(AdsAppKeySetting::Get(), kGoodKey);
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(AdsAppKeyTest, TheKeyFileServesWhenTheEnvironmentIsSilent) {
    // The newline an editor leaves at the end must be dropped; counted as part of the key it would
    // make 33 characters.
    WriteKeyFile(std::string(kGoodKey) + "\n");
    EXPECT_EQ(AdsAppKeySetting::Get(), kGoodKey);
}

TEST_F(AdsAppKeyTest, AMalformedKeyCountsAsNoneAndIsNeverLogged) {
    // One key is too short, one has 33 characters, and the last has the right length but a
    // character that is neither letter nor digit.
    const std::string badKeys[] = {"short", std::string(kGoodKey) + "X", "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p!"};
    for (const std::string& bad : badKeys) {
        // Without this the second and third keys would never be read, as the answer for the first
        // would still be remembered.
        AdsAppKeySetting::Forget();
        testing::ScopedEnvironment key(AdsAppKeySetting::kEnvironmentVariable, bad);
        LogCapture log;
        EXPECT_EQ(AdsAppKeySetting::Get(), "") << bad;
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(log.Contains(bad)) << "the key itself stays out of the log";
    }
}

TEST_F(AdsAppKeyTest, AMissingKeyIsLoggedOnceAndReadsEmpty) {
    LogCapture log;
    EXPECT_EQ(AdsAppKeySetting::Get(), "");
    // The second call gives the remembered empty answer and adds no line to the log.
    EXPECT_EQ(AdsAppKeySetting::Get(), "");
    ASSERT_EQ(log.Lines().size(), 1u) << "once per run: " << log.Joined();
    EXPECT_TRUE(log.Contains("xxx: this build has no AdsAppKey"));
}

TEST(AdsAppKeyFormat, IsThirtyTwoLettersOrDigits) {
    EXPECT_TRUE(AdsAppKeySetting::IsValid(kGoodKey));
    EXPECT_FALSE(AdsAppKeySetting::IsValid(""));
    // Thirty-one letters are one short; the next check has the full length but ends in a space.
    EXPECT_FALSE(AdsAppKeySetting::IsValid(std::string(31, 'a')));
    EXPECT_FALSE(AdsAppKeySetting::IsValid(std::string(31, 'a') + " "));
}

}  // namespace
}  // namespace hm
