// Only plain web addresses reach the browser: a link read from a file never starts a program.
#include "platform/service_backends/url_opener.hpp"

#include <gtest/gtest.h>

#include "platform/service_backends/recording_services.hpp"

namespace hm {
namespace {

TEST(OpenableWebAddress, IsAnHttpOrHttpsLinkWithoutBlanks) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The refused ones have another scheme, a blank or line break inside, no text at all, or a
    // scheme without its colon.
    for (const Case c : {Case{"https://play.google.com/store/apps/details?id=com.zorvik.harrowmark", true},
                         Case{"http://example.org/", true}, Case{"file:///etc/passwd", false},
                         Case{"javascript:alert(1)", false}, Case{"https://example.org/a b", false},
                         Case{"https://example.org/\n--flag", false}, Case{"", false}, Case{"HTTPS//x", false}})
        EXPECT_EQ(IsOpenableWebAddress(c.url), c.openable) << c.url;
}

// The recorder applies the same kind of refusal as the real rule, so tests that use it notice a
// bad link. Comparing the whole list shows that the refused address left no entry behind.
TEST(RecordingUrlOpener, RecordsWhatTheBrowserWouldOpenAndRefusesTheRest) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://example.org/store"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/store"});
}

}  // namespace
}  // namespace hm
