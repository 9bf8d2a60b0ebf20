// ShareSheet: the platform's way of handing a message to another app. The result arrives
// through the callback (later, on the main thread), with the identifier of the app chosen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hm {

enum class ShareResult : int { Unknown = 0, Shared = 1, NotShared = 2 };

// "shared", "not shared", "unknown".
std::string_view ShareResultName(ShareResult result);

struct ShareRequest {
    std::string subject;
    std::string text;
};

using ShareCallback = std::function<void(ShareResult result, const std::string& selectedApp)>;

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request, ShareCallback callback) = 0;
    // Once a frame, with the frame's real seconds (a notice on screen counts down).
    virtual void Tick(float unscaledSeconds) = 0;
};

}  // namespace hm
