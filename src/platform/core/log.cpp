/*
 * Each log line goes through one Write, which adds a prefix by level and passes the text to the
 * live captures, then the mirror file, then stderr. All of them hang off one shared state:
 * captures enter and leave its list as they are built and destroyed, and the console prints only
 * while that list is empty.
 */
#include "platform/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/core/output_file.hpp"

namespace hm {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    std::unique_ptr<OutputFile> file;
    LogLevel consoleLevel = LogLevel::Warning;
};

// Built on the first call, so code that logs during static initialization finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    std::string text = std::string(Prefix(level)) + std::string(line);
    for (LogCapture* capture : state.captures) capture->lines_.push_back(text);
    if (state.file) state.file->Write(text + '\n');
    // While a test captures the log, the console stays quiet.
    if (state.captures.empty() && level >= state.consoleLevel) {
        // A warning "low" prints as "harrowmark: warning: low"; an info line "low" prints bare.
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Info ? "" : "harrowmark: ", text.c_str());
    }
}

bool Log::MirrorToFile(const std::string& path, std::string& error) {
    LogState& state = State();
    bool written = true;
    if (state.file) written = state.file->Close(error);
    state.file.reset();
    if (path.empty()) return written;
    auto file = std::make_unique<OutputFile>();
    // The previous mirror is already closed here, so after a failed open nothing is mirrored until
    // a later call succeeds.
    if (!file->Open(path, OutputFile::Mode::Append, error)) return false;
    state.file = std::move(file);
    return true;
}

bool Log::MirrorToFile(const std::string& path) {
    std::string ignored;
    return MirrorToFile(path, ignored);
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

LogLevel Log::ConsoleLevel() { return State().consoleLevel; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Erasing by address lets captures end in any order, not just the reverse of their creation.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    return out;
}

}  // namespace hm
