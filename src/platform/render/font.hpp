// Font: a TrueType face rasterised once into a grey-scale atlas at one pixel size, with the
// metrics that text layout needs. The game's text is DejaVu Sans.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hm {

struct Glyph {
    // The glyph's box relative to the pen on the baseline, in atlas pixels, y up.
    float left = 0, bottom = 0, right = 0, top = 0;
    // Its place in the atlas, 0..1, v down from the atlas's first row.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;  // pen movement, atlas pixels
};

class Font {
public:
    ~Font();
    // Reads and rasterises a font file; null (with a logged line) when it cannot.
    static std::unique_ptr<Font> Load(const std::string& path, float pixelSize = 48);
    // DejaVu Sans, loaded on first use; null when the font is not installed.
    static const Font* Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    float pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }    // above the baseline, atlas pixels
    float descent() const { return descent_; }  // below the baseline, negative
    float lineGap() const { return lineGap_; }
    // The glyph of a code point, or of '?' for one the atlas lacks.
    const Glyph& GlyphFor(int codepoint) const;
    bool HasGlyph(int codepoint) const { return glyphs_.count(codepoint) != 0; }
    // Extra pen movement between two code points, atlas pixels.
    float Kerning(int first, int second) const;

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    // One byte of coverage per texel, rows from the top.
    const std::vector<unsigned char>& atlas() const { return atlas_; }

private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    float pixelSize_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<unsigned char> atlas_;
    std::unordered_map<int, Glyph> glyphs_;
    Glyph missing_;
    // Kerning looked up once per pair: the face's tables are slow to search, and text is laid
    // out every frame it changes. Only the game's thread lays out text.
    mutable std::unordered_map<long long, float> kerning_;
};

}  // namespace hm
