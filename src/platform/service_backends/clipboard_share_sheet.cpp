/*
 * Copies a share message to the clipboard and answers the caller on a later tick. Share writes the
 * text, shows the notice if that worked and queues the callback with its result; Tick then calls
 * the queued callbacks and counts the notice down. The notice is a node tree on its own overlay
 * canvas, destroyed when its time runs out or when the sheet itself goes away.
 */
#include "platform/service_backends/clipboard_share_sheet.hpp"

#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/service_backends/overlay_builder.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace hm {
namespace {
constexpr Color kNoticeBackground{0.08f, 0.09f, 0.11f, 0.88f};
constexpr const char* kSelectedApp = "clipboard";
}  // namespace

// A null clipboard is replaced by a memory one, so Share and clipboard() can use clipboard_
// without a check.
ClipboardShareSheet::ClipboardShareSheet(std::unique_ptr<Clipboard> clipboard)
    : clipboard_(clipboard ? std::move(clipboard) : std::make_unique<MemoryClipboard>()) {}

ClipboardShareSheet::~ClipboardShareSheet() { HideNotice(); }

std::string ClipboardShareSheet::ClipboardText(const ShareRequest& request) {
    if (request.subject.empty()) return request.text;
    return request.subject + "\n" + request.text;
}

void ClipboardShareSheet::Share(const ShareRequest& request, ShareCallback callback) {
    const bool copied = clipboard_->SetText(ClipboardText(request));
    if (copied) ShowNotice();
    answers_.push_back({std::move(callback), copied ? ShareResult::Shared : ShareResult::NotShared});
}

void ClipboardShareSheet::Tick(float unscaledSeconds) {
    // Answers given by a callback during this loop wait for the next frame.
    std::vector<Answer> due = std::move(answers_);
    // A moved-from vector is only promised to be valid, not empty; clearing it makes sure that no
    // answer is given twice and that Share can add to it from a callback.
    answers_.clear();
    for (Answer& answer : due)
        if (answer.callback) answer.callback(answer.result, answer.result == ShareResult::Shared ? kSelectedApp : "");
    if (!notice_) return;
    noticeSeconds_ -= unscaledSeconds;
    if (noticeSeconds_ <= 0) HideNotice();
}

void ClipboardShareSheet::ShowNotice() {
    noticeSeconds_ = kNoticeSeconds;
    if (notice_) return;  // a second share keeps the notice up longer
    // Its own canvas, without a backdrop: the notice covers only its pill and takes no press.
    Node* root = CreateOverlayCanvas(kNoticeName);
    ui::Image* pill = AddImage(*root, "Pill", {0.2f, 0.12f}, {0.8f, 0.18f}, kNoticeBackground);
    pill->raycastTarget = false;
    AddLabel(pill->node(), "Text", {0, 0}, {1, 1}, kNoticeText, 26, Color::white());
    notice_ = root;
}

void ClipboardShareSheet::HideNotice() {
    if (Node* root = notice_.Get()) root->scene()->Destroy(root);
    notice_.Reset();
}

}  // namespace hm
