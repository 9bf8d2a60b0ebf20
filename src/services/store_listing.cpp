/*
 * Checks the two halves of the store address and joins them, asking the asset database for the
 * listing on each StoreLink call.
 */
#include "services/store_listing.hpp"

#include <cctype>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/service_backends/url_opener.hpp"

namespace hm {

HM_REGISTER_ASSET(StoreListing)

void StoreListing::Fields(FieldVisitor& f) {
    f("packageIdentifier", packageIdentifier);
    f("storePagePrefix", storePagePrefix);
}

std::optional<AssetProblem> StoreListing::Validate() {
    if (packageIdentifier.empty()) return AssetProblem{"packageIdentifier", "must not be empty"};
    // The bytes are read as unsigned char because std::isalnum is undefined for the negative
    // values a plain char can hold.
    for (unsigned char c : packageIdentifier)
        if (!std::isalnum(c) && c != '.' && c != '_')
            return AssetProblem{"packageIdentifier", "may hold only letters, digits, dots and underscores"};
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    if (storePagePrefix.rfind("https://", 0) != 0 || !IsOpenableWebAddress(storePagePrefix))
        return AssetProblem{"storePagePrefix", "must be an https address without spaces"};
    return std::nullopt;
}

std::string StoreListing::StoreLink() {
    const StoreListing* listing = AssetDatabase::Load<StoreListing>(kPath);
    return listing ? listing->storePagePrefix + listing->packageIdentifier : std::string();
}

}  // namespace hm
