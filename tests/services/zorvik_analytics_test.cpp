// Both analytics components start the service when their scene starts; where the platform
// asks about tracking first, every one of the four answers starts it.
#include "services/zorvik_analytics.hpp"

#include <gtest/gtest.h>

#include "services/device_services_scene.hpp"
#include "services/lumeth_analytics.hpp"

namespace hm {
namespace {

class AnalyticsComponentsTest : public testing::DeviceServicesTest {};

TEST_F(AnalyticsComponentsTest, BothComponentsStartTheServiceAtOnceOnADesktop) {
    Load(R"({"name": "Analytics", "components": [{"component": "ZorvikAnalytics"}, {"component": "LumethAnalytics"}]})");
    EXPECT_EQ(analytics->initialisations, (std::vector<std::string>{"ZorvikAnalytics", "LumethAnalytics"}));
    EXPECT_EQ(analytics->trackingRequests, 0);
}

TEST_F(AnalyticsComponentsTest, WhereTrackingIsAskedEveryAnswerStartsTheService) {
    analytics->asksForTracking = true;
    for (TrackingAuthorisation answer : {TrackingAuthorisation::NotDetermined, TrackingAuthorisation::Restricted,
                                         TrackingAuthorisation::Denied, TrackingAuthorisation::Authorised}) {
        analytics->initialisations.clear();
        Load(R"({"name": "Analytics", "components": [{"component": "ZorvikAnalytics"}]})");
        EXPECT_TRUE(analytics->initialisations.empty()) << "it waits for the answer";
        analytics->Answer(answer);
        EXPECT_EQ(analytics->initialisations, std::vector<std::string>{"ZorvikAnalytics"}) << static_cast<int>(answer);
    }
    EXPECT_EQ(analytics->trackingRequests, 4);
}

}  // namespace
}  // namespace hm
