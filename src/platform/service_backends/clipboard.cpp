/*
 * Writes and reads the desktop clipboard through SDL, turning to the in-memory one when SDL's
 * video system is not up or refuses the text. usingFallback_ makes Text read from the place the
 * last SetText wrote to.
 */
#include "platform/service_backends/clipboard.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"

namespace hm {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) {
        usingFallback_ = false;
        return true;
    }
    // Tested before it is set, so a run of refusals warns once, until a success clears the flag.
    if (!usingFallback_) Log::Warning(std::string("share: the desktop clipboard refused the text (") + SDL_GetError() +
                                      "); it is kept in the game's own clipboard");
    usingFallback_ = true;
    return fallback_.SetText(text);
}

std::string SdlClipboard::Text() const {
    if (usingFallback_ || !SDL_WasInit(SDL_INIT_VIDEO)) return fallback_.Text();
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

}  // namespace hm
