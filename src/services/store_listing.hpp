// StoreListing: where the game stands in the app store, a setting of each build
// (settings/store_listing.json): the application's package identifier and the address of
// its store page, which is the store link of the share message and the page the review
// request opens. Only an https address is accepted.
#pragma once

#include <string>

#include "platform/assets/asset.hpp"

namespace hm {

class StoreListing : public Asset {
    HM_ASSET(StoreListing)
public:
    std::string packageIdentifier;  // "com.zorvik.harrowmark"
    // The page's address up to the identifier: the page is this followed by the identifier.
    std::string storePagePrefix;

    void Fields(FieldVisitor& f) override;
    std::optional<AssetProblem> Validate() override;

    // The store page of this build; empty (logged once by the loader) without a sound file.
    static std::string StoreLink();

    static constexpr const char* kPath = "settings/store_listing.json";
};

}  // namespace hm
