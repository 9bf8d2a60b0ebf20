/*
 * Maps a share result to fixed text; a value outside the enum also gives "unknown".
 */
#include "platform/service_backends/share_sheet.hpp"

namespace hm {

std::string_view ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared: return "shared";
        case ShareResult::NotShared: return "not shared";
        case ShareResult::Unknown: break;
    }
    return "unknown";
}

}  // namespace hm
