// The debug log: plain text lines for developers, never shown to the player.
// Info is the debug level: kept off the console unless the run asks for it (--verbose), but
// always written to the mirror file (--log) and to every LogCapture. Warnings and errors are
// real problems and reach stderr, each line starting "harrowmark: " like every other line the
// game prints there.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hm {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Mirrors every line to this file (appending; it must be, or become, a regular file, and
    // opening it never blocks); an empty path stops mirroring. False, with why in `error`,
    // when the new file cannot be opened or a line could not be written to the file mirrored
    // until now.
    static bool MirrorToFile(const std::string& path, std::string& error);
    static bool MirrorToFile(const std::string& path);
    // Lines below this level are not printed to stderr (they still reach captures and the
    // file). Warning unless set: a normal run prints only real problems.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
};

// Collects every log line written while it lives (nested captures all receive the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    std::string Joined() const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<std::string> lines_;
};

}  // namespace hm
