// UrlOpener: opens a web address in the player's browser (the store page). Only http and
// https addresses are opened: a link read from a file must never start another program.
#pragma once

#include <string>

namespace hm {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Whether the platform accepted the address.
    virtual bool Open(const std::string& url) = 0;
};

// The desktop's browser, through SDL_OpenURL.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Whether the address is an http or https link without spaces or control characters.
bool IsOpenableWebAddress(const std::string& url);

}  // namespace hm
