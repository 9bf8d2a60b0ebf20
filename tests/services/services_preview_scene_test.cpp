// The designers' preview of the device services (scenes/services_preview.json): its buttons
// reach the ad gateway and the share button, the promotion plays over the scene, the notice
// shows, and the analytics service starts with the scene.
#include <gtest/gtest.h>

#include "platform/assets/asset_database.hpp"
#include "platform/service_backends/clipboard_share_sheet.hpp"
#include "platform/service_backends/promotion_ad_service.hpp"
#include "platform/service_backends/promotion_overlay.hpp"
#include "platform/ui/button.hpp"
#include "services/device_services_scene.hpp"

namespace hm {
namespace {

// Loads the preview scene with the promotion ad service and the clipboard share sheet in place of
// two of the recorders, then presses its buttons by name. The base fixture's analytics recorder
// stays installed. Tests here go through promotionService and shareSheet, because the base's ads
// and share pointers no longer refer to the installed services.
class ServicesPreviewTest : public testing::DeviceServicesTest {
protected:
    void SetUp() override {
        testing::DeviceServicesTest::SetUp();
        auto promotions = std::make_unique<PromotionAdService>(AssetDatabase::Load<AdPromotions>(AdPromotions::kPath));
        promotionService = promotions.get();
        PlatformServices::InstallAds(std::move(promotions));
        // The in-memory clipboard keeps the test off the desktop's real one and lets it read the
        // text back.
        auto sheet = std::make_unique<ClipboardShareSheet>(std::make_unique<MemoryClipboard>());
        shareSheet = sheet.get();
        PlatformServices::InstallShare(std::move(sheet));
        // Loaded last, so the scene's components start with the services installed above.
        ASSERT_EQ(SceneManager::LoadFileNow("scenes/services_preview.json"), "");
    }
    // Takes the name of a node under Canvas/SafeArea; an unknown name fails here with that name in
    // the message.
    void Press(const std::string& button) {
        Node* node = SceneManager::GetActiveScene()->Find("Canvas/SafeArea/" + button);
        ASSERT_NE(node, nullptr) << button;
        node->GetComponent<ui::Button>()->Press();
    }

    PromotionAdService* promotionService = nullptr;
    ClipboardShareSheet* shareSheet = nullptr;
};

TEST_F(ServicesPreviewTest, TheWatchButtonPlaysAPromotionOnceOneHasLoaded) {
    Frames(2);
    EXPECT_EQ(analytics->initialisations, std::vector<std::string>{"ZorvikAnalytics"});
    Press("Watch");
    EXPECT_FALSE(promotionService->IsPlaying()) << "nothing has loaded yet";
    // Gives the promotion time to load, so that the same press now succeeds.
    Frames(200);
    Press("Watch");
    ASSERT_TRUE(promotionService->IsPlaying());
    // The overlay is looked up in the persistent scene, not in the preview scene it covers.
    EXPECT_NE(SceneManager::PersistentScene().FindByName(PromotionOverlay::kRootName), nullptr);
}

TEST_F(ServicesPreviewTest, TheShareButtonCopiesTheMessageAndShowsTheNotice) {
    Frames(1);
    Press("Share");
    Frames(1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the link open.
    EXPECT_EQ(shareSheet->clipboard().Text().rfind("Try Harrowmark\nI got a new high score. https://", 0), 0u);
    EXPECT_NE(shareSheet->notice(), nullptr);
}

}  // namespace
}  // namespace hm
