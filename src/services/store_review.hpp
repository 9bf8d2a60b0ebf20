// StoreReview: the platform side of the review request's accept: the store page of this
// application (StoreListing) opened in the player's browser.
#pragma once

namespace hm {

class StoreReview {
public:
    // Whether the page was handed to the browser; without a store link, nothing opens.
    static bool OpenStorePage();
};

}  // namespace hm
