// ClipboardShareSheet: the desktop's share sheet. A desktop has no share sheet of its own, so
// the message (the subject on its first line, then the text with the store link) goes to the
// clipboard, for the player to paste where they like, and a short "Copied to clipboard"
// notice shows over the game. The result is "shared" with the app "clipboard", or "not
// shared" when the clipboard refused the text; it is reported on the next frame, as a
// share sheet's answer comes after the request.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/service_backends/clipboard.hpp"
#include "platform/service_backends/share_sheet.hpp"

namespace hm {

class ClipboardShareSheet : public ShareSheet {
public:
    explicit ClipboardShareSheet(std::unique_ptr<Clipboard> clipboard);
    ~ClipboardShareSheet() override;

    void Share(const ShareRequest& request, ShareCallback callback) override;
    void Tick(float unscaledSeconds) override;

    const Clipboard& clipboard() const { return *clipboard_; }
    // The notice on screen, or null.
    Node* notice() const { return notice_.Get(); }
    // The clipboard text for a request: the subject, a line break, the text.
    static std::string ClipboardText(const ShareRequest& request);

    static constexpr const char* kNoticeText = "Copied to clipboard";
    static constexpr const char* kNoticeName = "CopiedToClipboard";
    static constexpr float kNoticeSeconds = 2.0f;

private:
    void ShowNotice();
    void HideNotice();

    struct Answer {
        ShareCallback callback;
        ShareResult result;
    };
    std::unique_ptr<Clipboard> clipboard_;
    std::vector<Answer> answers_;
    Ref<Node> notice_;
    float noticeSeconds_ = 0;
};

}  // namespace hm
