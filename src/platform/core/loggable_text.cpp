/*
 * Builds a quoted copy in one pass, choosing for each position between a backslash escape, a plain
 * byte, a whole UTF-8 sequence or a hex escape.
 */
#include "platform/core/loggable_text.hpp"

namespace hm {
namespace {

// The length of the valid UTF-8 sequence starting at text[at], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as broken, and this check keeps the loop
    // below in bounds.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    // High half first: a newline, 0x0A, becomes \x0a.
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

std::string LoggableText(std::string_view text, std::size_t limit) {
    std::string out = "'";
    std::size_t at = 0;
    // The limit is tested only between characters, so a sequence that starts just below it is
    // still copied whole.
    while (at < text.size() && at < limit) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\\' || byte == '\'') {
            out += '\\';
            out += static_cast<char>(byte);
            ++at;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++at;
        } else if (const std::size_t length = Utf8SequenceLength(text, at); length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            AppendEscapedByte(out, byte);
            ++at;
        }
    }
    if (at < text.size()) return out + "\xE2\x80\xA6' (" + std::to_string(text.size()) + " bytes)";
    return out + "'";
}

}  // namespace hm
