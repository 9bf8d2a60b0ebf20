// Text from outside the game (a profile value, a key read from a file) made safe for one log
// line: quoted, shortened, and with every control character or broken UTF-8 byte escaped, so a
// 50 MB name or an embedded newline cannot flood the log or forge a line of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hm {

// The default keeps a line readable; the whole text is never needed to recognise a value.
inline constexpr std::size_t kLoggableTextLimit = 64;

// 'text' in single quotes; \\, \' and \xNN escapes; past `limit` bytes of the original, the
// rest is cut at a character boundary and the full size is told: 'abc…' (52428800 bytes).
std::string LoggableText(std::string_view text, std::size_t limit = kLoggableTextLimit);

}  // namespace hm
