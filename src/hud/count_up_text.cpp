/*
 * Shows a label's number scaled by how far its holder has grown. LateUpdate keeps the owner's text
 * in written_ until the count starts, then derives each frame's label from that copy, so rounding
 * never builds up, and puts the copy back once the scale leaves the range between 0 and 1.
 */
#include "hud/count_up_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CountUpText)

std::string CountedText(const std::string& text, float fraction) {
    std::size_t end = text.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end == 0) return text;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    // Nine digits at most also fit a 32-bit long, so std::stol cannot go out of range.
    if (end - begin > 9) return text;  // not a count a player waits for
    const bool negative = begin > 0 && text[begin - 1] == '-';
    const long value = std::stol(text.substr(begin, end - begin));
    const long shown = static_cast<long>(std::trunc(static_cast<double>(value) * std::clamp(fraction, 0.0f, 1.0f)));
    const std::size_t from = negative && shown == 0 ? begin - 1 : begin;  // "-0" reads as "0"
    return text.substr(0, from) + std::to_string(shown) + text.substr(end);
}

void CountUpText::Awake() {
    if (!text) text = node().GetComponent<ui::Text>();
    if (!holder) holder = &node();
}

void CountUpText::LateUpdate() {
    ui::Text* label = text.Get();
    const Node* grows = holder.Get();
    if (!label || !grows) return;
    const float scale = grows->localScale().x;
    const bool revealing = scale > 0 && scale < 1;
    // Not read while counting, as the label then holds this component's own reduced number.
    if (!counting_) written_ = label->text;  // the owner may rewrite it at any time before
    if (revealing) {
        label->text = CountedText(written_, scale);
        counting_ = true;
    } else if (counting_) {
        label->text = written_;
        counting_ = false;
    }
}

}  // namespace hm
