// How deeply a JSON text nests, found by one pass over its bytes without parsing it. Readers
// check it before parsing: the parsed value is copied, compared, dumped and walked by
// recursive code, and a text of arrays a few thousand levels deep would overflow the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace hm {

// The deepest a file the game reads may nest (objects and arrays together).
inline constexpr std::size_t kMaxJsonDepth = 256;

// The byte offset of the first '[' or '{' that opens level limit + 1, or none when the text
// never nests deeper than `limit`. Brackets inside strings do not count.
std::optional<std::size_t> FindNestingBeyond(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace hm
