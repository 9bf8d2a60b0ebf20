// The game's side of the social-network service: the two calls the menu makes when it
// starts, on whatever client the platform provides.
#pragma once

#include <functional>

namespace hm {

class SocialNetwork {
public:
    static bool IsInitialized();
    // `done` runs once initialising has ended; IsInitialized then tells whether it worked.
    static void Init(std::function<void()> done);
    static void ActivateApp();
};

}  // namespace hm
