#include "platform/audio_engine/sound_library_chatter.hpp"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/log.hpp"

namespace hm {
namespace {

// libasound's snd_lib_error_handler_t and snd_lib_error_set_handler, reached through the
// loader so that the game neither links ALSA nor needs its headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void AlsaLineToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char message[512] = "";
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(message, sizeof message, fmt, args);
        va_end(args);
    }
    std::string text = "audio: ALSA " + std::string(file ? file : "?") + ":" + std::to_string(line) + " (" +
                       (function ? function : "?") + ") " + message;
    if (err != 0) text += std::string(": ") + std::strerror(err < 0 ? -err : err);
    Log::Info(text);
}

void RouteAlsaErrors() {
    // OpenAL Soft opens the same library later and so shares the handler. The library stays
    // loaded for the whole run: the handler must outlive every ALSA call.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA here: nothing of it can talk
    void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
    if (!symbol) return;
    SetAlsaErrorHandler setHandler = nullptr;
    static_assert(sizeof setHandler == sizeof symbol);
    std::memcpy(&setHandler, &symbol, sizeof setHandler);
    setHandler(AlsaLineToLog);
}

}  // namespace

void RouteSoundLibraryChatter(bool verbose) {
    // Not overwritten: a level the player set by hand wins.
    if (!verbose) setenv("ALSOFT_LOGLEVEL", "0", 0);
    RouteAlsaErrors();
}

}  // namespace hm
