/*
 * Checks an address before SDL hands it to the browser; a refusal or an SDL error is logged and
 * returns false.
 */
#include "platform/service_backends/url_opener.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"

namespace hm {

bool IsOpenableWebAddress(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() > 2048) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool SdlUrlOpener::Open(const std::string& url) {
    if (!IsOpenableWebAddress(url)) {
        Log::Warning("services: the store link is not an http or https address; it is not opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("services: the browser did not open ") + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("services: opened " + url);
    return true;
}

}  // namespace hm
