// Reading a whole file that the game did not write itself (a scene, a script, a key table):
// only regular files, and never more than a limit, so a path such as /dev/zero or a fifo
// is refused instead of read forever or waited on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace hm {

struct FileRead {
    std::optional<std::string> text;  // none when refused
    std::string error;                // why ("cannot read the file", "larger than 32 MiB")
};

FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes);

}  // namespace hm
