/*
 * Writes bytes to regular files through POSIX descriptors and turns failures into short texts. An
 * OutputFile goes through Open, Write and Close in that order: the first write error is kept in
 * the object, blocks later writes and comes out of Close. CheckOutputPath tests a path beforehand
 * without creating or opening anything, while Open makes its own check on the opened descriptor.
 */
#include "platform/core/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hm {
namespace {

namespace fs = std::filesystem;

std::string NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a regular file";
    if (S_ISFIFO(mode)) return "is a fifo, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

}  // namespace

std::string OutputErrorText(int error) {
    if (error == ENOSPC) return "disk full";
    return std::strerror(error);
}

std::string CheckOutputPath(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? std::string() : NotRegular(status.st_mode);
    if (errno != ENOENT) return OutputErrorText(errno);
    // The path is absent here, so only its folder matters; a bare name such as "out.txt" has an
    // empty parent and means the current directory.
    const fs::path folder = fs::path(path).parent_path();
    std::error_code failure;
    if (!folder.empty() && !fs::is_directory(folder, failure)) return "cannot be created: its folder does not exist";
    return {};
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) close(fd_);
}

bool OutputFile::Open(const std::string& path, Mode mode, std::string& error) {
    // Non-blocking, so that a fifo is refused instead of waiting for a reader; O_TRUNC only
    // once the file is known to be regular (truncating a device could do harm).
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : 0);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // A write-only, non-blocking open of a fifo without a reader fails with ENXIO; a fifo that
        // has one opens and is refused by the type check below.
        error = errno == ENXIO ? NotRegular(S_IFIFO) : OutputErrorText(errno);
        return false;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = NotRegular(status.st_mode);
        close(fd);
        return false;
    }
    if (mode == Mode::Replace && ftruncate(fd, 0) != 0) {
        error = OutputErrorText(errno);
        close(fd);
        return false;
    }
    fd_ = fd;
    error_.clear();
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0 || !error_.empty()) return false;
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A zero return sets no errno, so it is reported as a full disk; retrying it could
            // loop forever.
            error_ = OutputErrorText(written < 0 ? errno : ENOSPC);
            return false;
        }
        // A write may be partial: if 4 of 10 bytes go out, the loop continues with the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool OutputFile::Close(std::string& error) {
    // An earlier write error wins over a close error, as it is the first cause.
    if (fd_ >= 0 && close(fd_) != 0 && error_.empty()) error_ = OutputErrorText(errno);
    // Keeps the destructor from closing the same descriptor again.
    fd_ = -1;
    error = error_;
    return error_.empty();
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
    OutputFile file;
    std::string error;
    if (!file.Open(path, OutputFile::Mode::Replace, error)) return error;
    // The result can be ignored because Close reports the stored error.
    file.Write(bytes);
    file.Close(error);
    return error;
}

}  // namespace hm
