// The files a player names on the command line for the game to write (--dump, --log,
// --screenshot). Each must be, or be able to become, a regular file: a fifo with no reader
// would hang the game on opening it, and a device such as /dev/full would swallow the bytes
// or fail in ways that a run would report as success. Opening never blocks.
#pragma once

#include <string>
#include <string_view>

namespace hm {

// Empty when path is a regular file or can be created (its folder exists); else why not, in
// words that follow the path: "is a fifo, not a regular file".
std::string CheckOutputPath(const std::string& path);

// Why a write failed, in words: "disk full" for ENOSPC, else the system's text.
std::string OutputErrorText(int error);

// A regular file opened for writing, created when absent. Close says whether every byte
// reached the file system.
class OutputFile {
public:
    enum class Mode { Replace, Append };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with why in `error`, when the path cannot be written or is not a regular file.
    bool Open(const std::string& path, Mode mode, std::string& error);
    // False (and `error` set, once) when a write fails; later writes are not tried.
    bool Write(std::string_view bytes);
    // False, with why, when a write or the close failed.
    bool Close(std::string& error);
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string error_;
};

// Writes bytes as the whole content of path. Empty on success, else why not.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace hm
