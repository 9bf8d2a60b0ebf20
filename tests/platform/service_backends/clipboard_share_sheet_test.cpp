// The desktop's share sheet puts the message on the clipboard, shows "Copied to clipboard"
// for a moment and answers "shared" with the app "clipboard" on the next frame, as the
// recording double answers when told to.
#include "platform/service_backends/clipboard_share_sheet.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/scene_manager.hpp"
#include "platform/service_backends/recording_services.hpp"
#include "platform/service_backends/services_test_support.hpp"

namespace hm {
namespace {

// Follows a share request from Share, which takes the request and a callback, to the Tick that
// delivers the answer. The fixture's Recorder collects the answers, so tests can check how many
// came and when, not only what they say. One clipboard keeps its text in memory and another
// refuses it, which covers both outcomes without touching the desktop's own clipboard. The
// recording double skips the ticks and answers when a test tells it to.
const ShareRequest kRequest{"Try Harrowmark", "I got a new high score. https://example.org/store"};

struct Answer {
    ShareResult result;
    std::string app;
};

// Refuses all text, which forces the failure path of the sheet.
class RefusingClipboard : public Clipboard {
public:
    bool SetText(const std::string&) override { return false; }
    std::string Text() const override { return {}; }
};

class ClipboardShareSheetTest : public testing::ServicesTest {
protected:
    ShareCallback Recorder() {
        // The callback writes into the fixture, so it must not run after the test has ended; each
        // sheet is a local of its test and is gone by then.
        return [this](ShareResult result, const std::string& app) { answers.push_back({result, app}); };
    }
    std::vector<Answer> answers;
};

TEST_F(ClipboardShareSheetTest, CopiesSubjectAndTextAndAnswersSharedToTheClipboardOnTheNextFrame) {
    ClipboardShareSheet sheet(std::make_unique<MemoryClipboard>());
    sheet.Share(kRequest, Recorder());
    // Subject and text are joined by one line break.
    EXPECT_EQ(sheet.clipboard().Text(), "Try Harrowmark\nI got a new high score. https://example.org/store");
    EXPECT_TRUE(answers.empty()) << "a share sheet answers after the request";
    sheet.Tick(1.0f / 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, ShareResult::Shared);
    EXPECT_EQ(answers[0].app, "clipboard");
    // A further tick must not call the callback again, so the request has to be dropped once it is
    // answered.
    sheet.Tick(1.0f / 60);
    EXPECT_EQ(answers.size(), 1u) << "one answer per request";
}

TEST_F(ClipboardShareSheetTest, ShowsTheCopiedNoticeForTwoSeconds) {
    ClipboardShareSheet sheet(std::make_unique<MemoryClipboard>());
    sheet.Share(kRequest, Recorder());
    Node* notice = sheet.notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->scene(), &SceneManager::PersistentScene()) << "it stays up across a scene load";
    EXPECT_EQ(testing::LabelText(notice, "Pill/Text"), "Copied to clipboard");
    // 110 frames at 60 per second are about 1.83 s, just short of the limit.
    for (int frame = 0; frame < 110; ++frame) sheet.Tick(1.0f / 60);
    EXPECT_NE(sheet.notice(), nullptr) << "still up after 1.8 s";
    // Fifteen more make 125 frames, about 2.08 s. The small margin on either side of 2 s keeps
    // rounding in the summed frame times from deciding the result.
    for (int frame = 0; frame < 15; ++frame) sheet.Tick(1.0f / 60);
    EXPECT_EQ(sheet.notice(), nullptr) << "gone after 2 s";
}

TEST_F(ClipboardShareSheetTest, AClipboardThatRefusesGivesNotSharedAndNoNotice) {
    ClipboardShareSheet sheet(std::make_unique<RefusingClipboard>());
    sheet.Share(kRequest, Recorder());
    // Checked before the tick, because the notice would go up during Share itself.
    EXPECT_EQ(sheet.notice(), nullptr);
    sheet.Tick(1.0f / 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, ShareResult::NotShared);
    // Nothing received the message, so no app is named.
    EXPECT_EQ(answers[0].app, "");
}

TEST_F(ClipboardShareSheetTest, TheRecordingDoubleKeepsTheRequestAndAnswersWhenTold) {
    RecordingShareSheet sheet;
    sheet.Share(kRequest, Recorder());
    ASSERT_EQ(sheet.requests.size(), 1u);
    EXPECT_EQ(sheet.requests[0].subject, kRequest.subject);
    EXPECT_TRUE(answers.empty());
    // The callback runs inside Answer, with no Tick, and the return value says whether a request
    // was waiting.
    EXPECT_TRUE(sheet.Answer(ShareResult::Shared, "clipboard"));
    EXPECT_FALSE(sheet.Answer(ShareResult::Shared, "clipboard")) << "nothing else waits";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].app, "clipboard");
}

TEST(ShareResultNames, AreTheWordsTheLogShows) {
    // The words are compared exactly, so rewording one in the log means changing it here too.
    EXPECT_EQ(ShareResultName(ShareResult::Shared), "shared");
    EXPECT_EQ(ShareResultName(ShareResult::NotShared), "not shared");
    EXPECT_EQ(ShareResultName(ShareResult::Unknown), "unknown");
}

}  // namespace
}  // namespace hm
