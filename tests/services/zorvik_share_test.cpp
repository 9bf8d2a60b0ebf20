// The share message and its trip: subject "Try Harrowmark", the text with the store link,
// handed over once the frame has been drawn, and the share sheet's answer in the log.
#include "services/zorvik_share.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/service_backends/clipboard_share_sheet.hpp"
#include "services/device_services_scene.hpp"
#include "services/store_listing.hpp"
#include "services/store_review.hpp"

namespace hm {
namespace {

// Follows the share message from its text to the share sheet and the log, and checks the store
// link that sharing and reviewing have in common. The recording share sheet lets a test hold a
// request and answer it by hand, while the clipboard sheet answers by itself. The link is written
// out here instead of being taken from StoreListing, so a change to the build's listing shows up
// as a failure.
constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=com.zorvik.harrowmark";

class ShareAndReviewTest : public testing::DeviceServicesTest {};

TEST_F(ShareAndReviewTest, TheMessageIsTheGamesTitleAndTheHighScoreLineWithTheStoreLink) {
    const ShareRequest request = ZorvikShare::Request();
    EXPECT_EQ(request.subject, "Try Harrowmark");
    EXPECT_EQ(request.text, std::string("I got a new high score. ") + kStoreLink);
    EXPECT_EQ(StoreListing::StoreLink(), kStoreLink) << "the build's store listing";
}

TEST_F(ShareAndReviewTest, TheRequestLeavesAtTheEndOfTheFrameAndItsAnswerIsLogged) {
    Scene* scene = Load(R"({"name": "Share", "components": [{"component": "ZorvikShare"}]})");
    auto* button = scene->Find("Share")->GetComponent<ZorvikShare>();
    // Only queues the share: the request reaches the sheet during the next frame, which is why the
    // list is still empty below.
    ZorvikShare::ShareGameLink(*button);
    EXPECT_TRUE(share->requests.empty()) << "the frame is drawn first";
    Frames(1);
    ASSERT_EQ(share->requests.size(), 1u);
    // Starts after the frame, so the answer's line is the only one expected.
    LogCapture log;
    share->Answer(ShareResult::Shared, "clipboard");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Share result: shared, selected app: clipboard"});
}

TEST_F(ShareAndReviewTest, OnTheDesktopTheMessageLandsOnTheClipboardAndTheAnswerIsSharedToTheClipboard) {
    // Replaces the fixture's recorder, so the share pointer is not used in this test.
    PlatformServices::InstallShare(std::make_unique<ClipboardShareSheet>(std::make_unique<MemoryClipboard>()));
    // The cast holds only because the line above installed exactly this type.
    auto& sheet = static_cast<ClipboardShareSheet&>(PlatformServices::Share());
    Scene* scene = Load(R"({"name": "Share", "components": [{"component": "ZorvikShare"}]})");
    // Must exist before the click, as this sheet answers without a call from the test.
    LogCapture log;
    scene->Find("Share")->GetComponent<ZorvikShare>()->OnShareClicked();
    Frames(2);
    EXPECT_EQ(sheet.clipboard().Text(), std::string("Try Harrowmark\nI got a new high score. ") + kStoreLink);
    EXPECT_TRUE(log.Contains("Share result: shared, selected app: clipboard")) << log.Joined();
    ASSERT_NE(sheet.notice(), nullptr) << "\"Copied to clipboard\" is on screen";
}

TEST_F(ShareAndReviewTest, TheReviewOpensTheStorePageInTheBrowser) {
    EXPECT_TRUE(StoreReview::OpenStorePage());
    EXPECT_EQ(urls->opened, std::vector<std::string>{kStoreLink});
}

// Validate returns nothing for a good listing and otherwise names the field at fault. Each bad
// value is tried with the other field valid, so the reported name is unambiguous.
TEST(StoreListingFile, RefusesAnIdentifierOrPageThatCouldEscapeTheLink) {
    StoreListing listing;
    listing.packageIdentifier = "com.zorvik.harrowmark";
    listing.storePagePrefix = "https://play.google.com/store/apps/details?id=";
    EXPECT_FALSE(listing.Validate());
    // The identifier is appended to the page prefix, where a space would break the link and an
    // ampersand would begin a second query parameter.
    listing.packageIdentifier = "com.zorvik harrowmark&x=1";
    EXPECT_EQ(listing.Validate()->field, "packageIdentifier");
    // Made valid again, so that the prefix is the only fault left.
    listing.packageIdentifier = "com.zorvik.harrowmark";
    // A local file path in place of a web page, which the review would otherwise hand to the URL
    // opener.
    listing.storePagePrefix = "file:///usr/bin/";
    EXPECT_EQ(listing.Validate()->field, "storePagePrefix");
}

}  // namespace
}  // namespace hm
