// Text layout: places the glyphs of a UTF-8 string in a rectangle — lines broken at new
// lines and, when asked, between words that would overflow; each line aligned left, centre
// or right; the block aligned to the top, middle or bottom. Pure arithmetic, no drawing.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/font.hpp"

namespace hm {

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

struct TextLayoutOptions {
    float fontSize = 24;              // pixels from the highest ascender to the lowest descender
    float width = 0, height = 0;      // the rectangle; a width of 0 never wraps
    TextAlignX alignX = TextAlignX::Left;
    TextAlignY alignY = TextAlignY::Top;
    bool wrap = true;
    float lineSpacing = 1;
};

struct GlyphQuad {
    // In the rectangle's pixels from its bottom-left corner, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the font's atlas
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all the lines
};

// The code points of a UTF-8 string; a broken sequence gives U+FFFD for each bad byte.
std::vector<int> DecodeUtf8(std::string_view text);

TextLayout LayoutText(const Font& font, std::string_view text, const TextLayoutOptions& options);

}  // namespace hm
