/*
 * Load does the heavy work once: it reads the file, packs a fixed set of code points into one
 * atlas and turns the packer's boxes into Glyphs with y up. Later calls to GlyphFor are plain map
 * lookups. The face stays with the Font because Kerning still queries it, caching each answer. All
 * lengths are in pixels at the loaded size, so a caller drawing at another size has to scale them.
 */
#include "platform/render/font.hpp"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/log.hpp"

namespace hm {

// The font info points into data, so the two live together and data must not change after
// stbtt_InitFont. Being on the heap, both keep their place when the pointer moves into the Font.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

// Latin-1 for the game's labels, and a few signs its texts use.
std::vector<int> AtlasCodepoints() {
    std::vector<int> points;
    // The two ranges leave out 127 to 159, which are control codes.
    for (int c = 32; c < 127; ++c) points.push_back(c);
    for (int c = 160; c < 256; ++c) points.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x25B6,
                  0x25C0, 0x2605, 0x2606, 0x2699, 0x2713, 0x2715, 0xFFFD})
        points.push_back(c);
    return points;
}

}  // namespace

// Defined here because unique_ptr needs the complete Face to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, float pixelSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning(path + ": cannot read the font; text is not drawn");
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty check comes first, as the parser reads the bytes without being told their length.
    if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
        Log::Warning(path + ": not a TrueType font; text is not drawn");
        return nullptr;
    }

    std::unique_ptr<Font> font(new Font());
    font->pixelSize_ = pixelSize;
    // Font units to pixels, chosen so that ascent minus descent equals pixelSize.
    font->scale_ = stbtt_ScaleForPixelHeight(&face->info, pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(gap) * font->scale_;

    std::vector<int> points = AtlasCodepoints();
    std::vector<stbtt_packedchar> packed(points.size());
    stbtt_pack_range range{};
    range.font_size = pixelSize;
    range.array_of_unicode_codepoints = points.data();
    range.num_chars = static_cast<int>(points.size());
    range.chardata_for_range = packed.data();

    font->atlasWidth_ = 1024;
    // The width is fixed and the height doubles from 256 until everything fits. Each try starts
    // from cleared texels, since a failed one may already have drawn some glyphs.
    for (font->atlasHeight_ = 256; font->atlasHeight_ <= 4096; font->atlasHeight_ *= 2) {
        font->atlas_.assign(static_cast<std::size_t>(font->atlasWidth_ * font->atlasHeight_), 0);
        stbtt_pack_context pack{};
        // Two texels of padding keep linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pack, font->atlas_.data(), font->atlasWidth_, font->atlasHeight_, 0, 2, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        int done = stbtt_PackFontRanges(&pack, face->data.data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (done) break;
    }

    const float w = static_cast<float>(font->atlasWidth_), h = static_cast<float>(font->atlasHeight_);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // The space is kept despite its empty box because text needs its advance.
        if (points[i] != ' ' && p.x1 == p.x0 && p.xadvance == 0) continue;  // not in the face
        Glyph g;
        g.left = p.xoff;
        g.right = p.xoff2;
        // The packer measures y downwards from the baseline, so an offset of -30 becomes a top of
        // 30.
        g.top = -p.yoff;
        g.bottom = -p.yoff2;
        g.u0 = static_cast<float>(p.x0) / w;
        g.v0 = static_cast<float>(p.y0) / h;
        g.u1 = static_cast<float>(p.x1) / w;
        g.v1 = static_cast<float>(p.y1) / h;
        g.advance = p.xadvance;
        font->glyphs_[points[i]] = g;
    }
    // Without a '?' the fallback stays all zero: an empty box that does not move the pen.
    if (auto q = font->glyphs_.find('?'); q != font->glyphs_.end()) font->missing_ = q->second;
    font->face_ = std::move(face);
    return font;
}

const Font* Font::Default() {
    // Loaded at most once; a failure is remembered as null and not retried.
    static const std::unique_ptr<Font> font = Load(kDefaultPath);
    return font.get();
}

const Glyph& Font::GlyphFor(int codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : missing_;
}

float Font::Kerning(int first, int second) const {
    if (!face_) return 0;
    // The first code point fills the high 32 bits and the second the low ones. The unsigned cast
    // stops a negative value from spreading its sign over the first.
    const long long key = (static_cast<long long>(first) << 32) | static_cast<unsigned>(second);
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    const float kern = static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, first, second)) * scale_;
    kerning_.emplace(key, kern);
    return kern;
}

}  // namespace hm
