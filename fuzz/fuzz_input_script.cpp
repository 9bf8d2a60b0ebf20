// Any bytes as an input script: it is refused with one line or read, and every event it holds
// can be queued frame by frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/input_script.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"

namespace {
hm::LogCapture* gQuiet = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gQuiet = new hm::LogCapture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hm::InputScript script;
    std::string error;
    if (script.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error)) {
        // Only the first frames: a script may name frame 2,000,000,000.
        for (long frame = 1; frame <= 64 && frame <= script.LastFrame(); ++frame) script.PushFrame(frame);
    }
    hm::Input::Reset();
    gQuiet->Clear();
    return 0;
}
