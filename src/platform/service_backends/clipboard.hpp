// Clipboard: where the desktop share sheet puts the message. In a window it is the desktop's
// clipboard (SDL's); headless, or when the desktop refuses, a clipboard kept in memory that
// tests and the log can read.
#pragma once

#include <string>

namespace hm {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the text is on the clipboard now.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

class MemoryClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string Text() const override { return text_; }

private:
    std::string text_;
};

// The desktop's clipboard; needs SDL's video system (a window run). Falls back to memory
// when the desktop refuses the text.
class SdlClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::string Text() const override;

private:
    MemoryClipboard fallback_;
    bool usingFallback_ = false;
};

}  // namespace hm
