/*
 * Passes the store link to the platform's URL opener and returns its answer; an empty link is
 * logged and gives false without reaching the opener.
 */
#include "services/store_review.hpp"

#include "platform/core/log.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "services/store_listing.hpp"

namespace hm {

bool StoreReview::OpenStorePage() {
    const std::string link = StoreListing::StoreLink();
    if (link.empty()) {
        Log::Warning(std::string("review: ") + StoreListing::kPath + " gives no store page to open");
        return false;
    }
    return PlatformServices::Urls().Open(link);
}

}  // namespace hm
