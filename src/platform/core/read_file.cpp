#include "platform/core/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hm {
namespace {

std::string SizeText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that opening a fifo does not wait for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) return {std::nullopt, "cannot read the file"};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return {std::nullopt, "cannot read the file"};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, "not a regular file"};
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return {std::nullopt, "larger than " + SizeText(maxBytes)};
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // The size is read again as the file is: one that grows while being read stops at the limit.
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {std::nullopt, "cannot read the file"};
        if (got == 0) break;
        if (filled + static_cast<std::size_t>(got) > maxBytes) return {std::nullopt, "larger than " + SizeText(maxBytes)};
        if (filled + static_cast<std::size_t>(got) > text.size()) text.resize(filled + static_cast<std::size_t>(got));
        text.replace(filled, static_cast<std::size_t>(got), chunk, static_cast<std::size_t>(got));
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return {std::move(text), {}};
}

}  // namespace hm
