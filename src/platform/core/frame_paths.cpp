#include "platform/core/frame_paths.hpp"

#include <cstdlib>
#include <cstring>

namespace hm {
namespace {

// Read once: a tool's worker processes inherit the choice through the environment.
bool LeanFromEnvironment() {
    const char* value = std::getenv("HARROWMARK_OLD_FRAME_PATHS");
    return !(value && *value && std::strcmp(value, "0") != 0);
}

bool& Lean() {
    static bool lean = LeanFromEnvironment();
    return lean;
}

}  // namespace

bool FramePaths::lean() { return Lean(); }
void FramePaths::SetLean(bool lean) { Lean() = lean; }

}  // namespace hm
