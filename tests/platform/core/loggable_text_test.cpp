/*
 * Checks how LoggableText turns any text into one quoted piece of a log line: what it escapes,
 * what it keeps, and how it cuts a long text at a whole character and adds the full size in bytes.
 */
#include "platform/core/loggable_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace hm {
namespace {

struct LoggableCase {
    const char* name;
    std::string text;
    std::string logged;
};

// The expected texts hold a literal backslash, so "\\x0a" stands for four characters. The control
// character case passes its length, 9, because the text would otherwise end at the zero byte. In
// the broken UTF-8 case "(" cannot continue \xC3, so that byte alone is escaped.
const LoggableCase kCases[] = {
    {"Plain", "Rio", "'Rio'"},
    {"Empty", "", "''"},
    {"QuotesAndBackslashes", "it's a\\b", "'it\\'s a\\\\b'"},
    {"NewlineCannotStartALine", "Rio\n[error] forged", "'Rio\\x0a[error] forged'"},
    {"ControlCharacters", std::string("a\0b\x1b[31m\x7f", 9), "'a\\x00b\\x1b[31m\\x7f'"},
    {"Utf8IsKept", "Draconia \xC3\xA9 \xE2\x82\xAC", "'Draconia \xC3\xA9 \xE2\x82\xAC'"},
    {"BrokenUtf8IsEscaped", "a\xC3(\xFF", "'a\\xc3(\\xff'"},
};

class LoggableTextTest : public ::testing::TestWithParam<LoggableCase> {};

TEST_P(LoggableTextTest, EscapesWhatCouldForgeOrBreakALine) {
    EXPECT_EQ(LoggableText(GetParam().text), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Texts, LoggableTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LoggableText, AHugeTextIsCutAndItsSizeTold) {
    const std::string huge(50 * 1024 * 1024, 'n');
    const std::string logged = LoggableText(huge);
    EXPECT_EQ(logged, "'" + std::string(kLoggableTextLimit, 'n') + "\xE2\x80\xA6' (52428800 bytes)");
}

TEST(LoggableText, ACutNeverSplitsACharacter) {
    // The limit falls inside the second "é": the whole character is kept, nothing of the third.
    EXPECT_EQ(LoggableText("\xC3\xA9\xC3\xA9\xC3\xA9", 3), "'\xC3\xA9\xC3\xA9\xE2\x80\xA6' (6 bytes)");
    // A text exactly as long as the limit is not cut and gets no size.
    EXPECT_EQ(LoggableText("abc", 3), "'abc'");
}

}  // namespace
}  // namespace hm
