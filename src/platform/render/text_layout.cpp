/*
 * Turns a UTF-8 string into positioned glyph quads. The bytes become code points, new lines split
 * these into paragraphs, each paragraph is broken into lines that fit the width, and a last pass
 * moves a pen along each line to place its glyphs. Lines are index ranges into one code point
 * list, so that list must stay unchanged once breaking starts. Measuring and placing add up
 * kerning and advance alike, so alignment can rely on the measured widths.
 */
#include "platform/render/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace hm {

namespace {

constexpr int kReplacement = 0xFFFD;

// The code point of the well-formed sequence at text[i], and its length; 0 length when the
// bytes there are not one (stray continuation, truncated, overlong, surrogate, beyond U+10FFFF).
int DecodeAt(std::string_view text, std::size_t i, int& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    // The lead byte tells how many bytes follow and gives the top bits; min is the smallest code
    // point that needs that length, so a lower result is an overlong form. For E2 82 AC: need is 2
    // and cp goes 0x2, 0x82, 0x20AC.
    int need = 0, cp = 0, min = 0;
    if ((lead & 0xE0) == 0xC0) need = 1, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) need = 2, cp = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) need = 3, cp = lead & 0x07, min = 0x10000;
    else return kReplacement;
    if (i + static_cast<std::size_t>(need) >= text.size()) return kReplacement;
    for (int k = 1; k <= need; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    length = need + 1;
    return cp;
}

struct Line {
    std::size_t begin = 0, end = 0;  // code point indexes
    float width = 0;
};

// Keeps a reference to the font, so it must not outlive it.
class Measure {
public:
    Measure(const Font& font, float scale) : font_(font), scale_(scale) {}
    // The pen movement of `cp` after `previous` (-1 at a line start).
    float Advance(int previous, int cp) const {
        float kern = previous >= 0 ? font_.Kerning(previous, cp) : 0.0f;
        return (kern + font_.GlyphFor(cp).advance) * scale_;
    }
    float Width(const std::vector<int>& cps, std::size_t begin, std::size_t end) const {
        float pen = 0;
        for (std::size_t i = begin; i < end; ++i) pen += Advance(i > begin ? cps[i - 1] : -1, cps[i]);
        return pen;
    }

private:
    const Font& font_;
    float scale_;
};

// Breaks one paragraph (no new lines inside) into lines no wider than maxWidth, between words
// where it can, inside a word too long for a line by itself.
void BreakParagraph(const std::vector<int>& cps, std::size_t begin, std::size_t end, const Measure& measure,
                    float maxWidth, std::vector<Line>& lines) {
    std::size_t start = begin;
    while (true) {
        // No limit: the paragraph stays one line. LayoutText passes 0 here when wrapping is off.
        if (maxWidth <= 0) {
            lines.push_back({start, end, measure.Width(cps, start, end)});
            return;
        }
        float pen = 0;
        // The value `end` means "none found" for both.
        std::size_t lastSpace = end, overflow = end;
        for (std::size_t i = start; i < end; ++i) {
            const int cp = cps[i];
            const float next = pen + measure.Advance(i > start ? cps[i - 1] : -1, cp);
            // A space never overflows by itself; it only marks a place to break. Its advance still
            // counts, so the word after it may overflow.
            if (cp == ' ') {
                lastSpace = i;
            } else if (next > maxWidth + 1e-3f && i > start) {
                // The first code point of a line is accepted even when it is too wide, so every
                // line takes at least one and the loop moves on.
                overflow = i;
                break;
            }
            pen = next;
        }
        if (overflow == end) {
            lines.push_back({start, end, measure.Width(cps, start, end)});
            return;
        }
        // Breaks at the last space if there is one past the line's start, otherwise inside the
        // word. With advances of 10, no kerning and a width of 45, "ab cd" overflows at index 4;
        // the line is 0 to 2 and the next starts at 3, skipping the space.
        std::size_t lineEnd = overflow, nextStart = overflow;
        if (lastSpace != end && lastSpace > start) {
            lineEnd = lastSpace;
            nextStart = lastSpace + 1;
        }
        while (lineEnd > start && cps[lineEnd - 1] == ' ') --lineEnd;
        lines.push_back({start, lineEnd, measure.Width(cps, start, lineEnd)});
        start = nextStart;
        if (start >= end) return;
    }
}

}  // namespace

std::vector<int> DecodeUtf8(std::string_view text) {
    std::vector<int> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        int length = 0;
        const int cp = DecodeAt(text, i, length);
        out.push_back(cp);
        // A bad byte is stepped over alone, so the byte after it is tried as a new lead.
        i += length > 0 ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

TextLayout LayoutText(const Font& font, std::string_view text, const TextLayoutOptions& options) {
    TextLayout layout;
    const float faceHeight = font.ascent() - font.descent();
    // Written as a negation so that a NaN font size is refused too.
    if (text.empty() || faceHeight <= 0 || !(options.fontSize > 0)) return layout;
    const float scale = options.fontSize / faceHeight;

    std::vector<int> cps;
    for (int cp : DecodeUtf8(text)) {
        // Dropping carriage returns makes "\r\n" a single line break.
        if (cp == '\r') continue;
        cps.push_back(cp == '\t' ? ' ' : cp);
    }
    const Measure measure(font, scale);
    const float maxWidth = options.wrap ? options.width : 0.0f;
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // Runs one step past the end to close the last paragraph, so "a\n" gives two lines, the second
    // empty.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        BreakParagraph(cps, paragraph, i, measure, maxWidth, lines);
        paragraph = i + 1;
    }

    const float lineAdvance = (faceHeight + font.lineGap()) * scale * options.lineSpacing;
    layout.lineCount = static_cast<int>(lines.size());
    // The first line takes the font size and each further one a line advance: 3 lines at size 24
    // with an advance of 30 are 84 high.
    layout.height = (layout.lineCount - 1) * lineAdvance + options.fontSize;
    float blockTop = options.height;
    // y points up: a block 40 high in a rectangle of 100 has its top at 70, leaving 30 above and
    // below.
    if (options.alignY == TextAlignY::Middle) blockTop = (options.height + layout.height) * 0.5f;
    else if (options.alignY == TextAlignY::Bottom) blockTop = layout.height;

    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        layout.width = std::max(layout.width, line.width);
        const float baseline = blockTop - font.ascent() * scale - static_cast<float>(k) * lineAdvance;
        float pen = 0;
        if (options.alignX == TextAlignX::Center) pen = (options.width - line.width) * 0.5f;
        else if (options.alignX == TextAlignX::Right) pen = options.width - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const int cp = cps[i];
            if (i > line.begin) pen += font.Kerning(cps[i - 1], cp) * scale;
            const Glyph& g = font.GlyphFor(cp);
            // Glyphs without an area get no quad but still move the pen.
            if (g.right > g.left && g.top > g.bottom) {
                layout.quads.push_back({pen + g.left * scale, baseline + g.bottom * scale, pen + g.right * scale,
                                        baseline + g.top * scale, g.u0, g.v0, g.u1, g.v1});
            }
            pen += g.advance * scale;
        }
    }
    return layout;
}

}  // namespace hm
