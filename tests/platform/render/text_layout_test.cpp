// Text layout: UTF-8 decoding, line breaks, word wrap and alignment in a rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/text_layout.hpp"

namespace hm {
namespace {

// Covers text layout from bytes to placed glyph quads: first the UTF-8 decoder against a table of
// cases, then the layout of whole strings with the default font. Exact glyph sizes depend on that
// font, so most expectations compare one layout with another or with a width measured beforehand.
// A layout offers its quads in text order, its line count and its overall size, with y growing
// upwards.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<int> expected;
};

TEST(DecodeUtf8, WellFormedSequencesAndOneReplacementPerBadByte) {
    const int R = 0xFFFD;
    // After a bad byte the decoder resumes at the very next one, so a broken sequence costs one
    // replacement per byte and the letter behind it survives. Some literals are split in two
    // because a hex escape swallows every hex digit that follows: "\x80a" would be read as a
    // single escape.
    const Utf8Case cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "\x80" "a", {R, 'a'}},
        {"truncated at the end", "a\xC3", {'a', R}},
        {"truncated before a letter", "\xE2\x82" "A", {R, R, 'A'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond the last code point", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"never a lead byte", "\xFF\xFE", {R, R}},
        {"empty", "", {}},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // Skipping here also skips the test body, so the helpers can dereference the font without
        // a check.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // Lays out at font size 20 with wrapping on unless told otherwise. A width of 0 means no
    // limit, which the tests use to measure text.
    TextLayout Layout(const std::string& text, float width, float height, TextAlignX x = TextAlignX::Left,
                      TextAlignY y = TextAlignY::Top, bool wrap = true) const {
        TextLayoutOptions o;
        o.fontSize = 20;
        o.width = width;
        o.height = height;
        o.alignX = x;
        o.alignY = y;
        o.wrap = wrap;
        return LayoutText(*font, text, o);
    }
    // Starts from a huge value so that any quad replaces it; a layout without quads returns that
    // value unchanged.
    static float MinX(const TextLayout& l) {
        float v = 1e9f;
        for (auto& q : l.quads) v = std::min(v, q.x0);
        return v;
    }
    static float MaxX(const TextLayout& l) {
        float v = -1e9f;
        for (auto& q : l.quads) v = std::max(v, q.x1);
        return v;
    }
    // The top edge of the highest glyph, since y grows upwards.
    static float MaxY(const TextLayout& l) {
        float v = -1e9f;
        for (auto& q : l.quads) v = std::max(v, q.y1);
        return v;
    }
    const Font* font = nullptr;
};

TEST_F(TextLayoutTest, OneQuadPerVisibleGlyphAndNoneForSpaces) {
    TextLayout l = Layout("ab c", 0, 100);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_EQ(l.quads.size(), 3u);
    EXPECT_GT(l.width, 0);
    EXPECT_FLOAT_EQ(l.height, 20);
    EXPECT_TRUE(Layout("", 100, 100).quads.empty());
    EXPECT_EQ(Layout("", 100, 100).lineCount, 0);
}

TEST_F(TextLayoutTest, NewLinesStartLinesBelowEachOther) {
    TextLayout l = Layout("a\nb\r\n\nc", 0, 200);
    // The lines are "a", "b", an empty one and "c". The carriage return neither draws a quad nor
    // starts a line of its own.
    EXPECT_EQ(l.lineCount, 4);
    ASSERT_EQ(l.quads.size(), 3u);
    const float step = l.quads[0].y0 - l.quads[1].y0;  // 'a' and 'b' share a shape near enough
    EXPECT_GT(step, 20 * 0.9f);
    EXPECT_NEAR(l.quads[0].x0, l.quads[1].x0, 2.0f) << "every line starts at the left edge";
    // Two steps separate "b" from "c", so a gap of more than one step proves the empty line was
    // not dropped.
    EXPECT_GT(l.quads[1].y0, l.quads[2].y0 + step) << "the empty line keeps its place";
    EXPECT_EQ(Layout("a\n", 0, 100).lineCount, 2);
}

TEST_F(TextLayoutTest, WordsThatOverflowMoveToTheNextLine) {
    const float oneWord = std::max(Layout("hello", 0, 100).width, Layout("world", 0, 100).width);
    // Taking the wider of the two words makes sure that either one fits alone, whatever the font's
    // letter widths.
    const float width = oneWord * 1.5f;  // "hello" fits, "hello world" does not
    TextLayout l = Layout("hello world", width, 200);
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_LE(MaxX(l), width + 1e-3f);
    EXPECT_NEAR(l.width, oneWord, 1e-3f) << "the break's space is not part of a line";
    TextLayout noWrap = Layout("hello world", width, 200, TextAlignX::Left, TextAlignY::Top, false);
    EXPECT_EQ(noWrap.lineCount, 1);
    EXPECT_GT(MaxX(noWrap), width);
    EXPECT_EQ(Layout("hello world", 0, 200).lineCount, 1) << "a width of 0 never wraps";
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineIsBrokenInside) {
    // Room for three letters, with half a unit to spare against rounding. Eight letters then break
    // as 3 + 3 + 2, which makes three lines and loses none.
    const float width = Layout("mmm", 0, 100).width + 0.5f;
    TextLayout l = Layout("mmmmmmmm", width, 400);
    EXPECT_EQ(l.lineCount, 3);
    EXPECT_EQ(l.quads.size(), 8u);
    EXPECT_LE(MaxX(l), width + 1e-3f);
}

TEST_F(TextLayoutTest, LinesAlignInsideTheRectangle) {
    const float width = 300, height = 100;
    TextLayout left = Layout("Score", width, height);
    TextLayout centre = Layout("Score", width, height, TextAlignX::Center);
    TextLayout right = Layout("Score", width, height, TextAlignX::Right);
    // Centring shifts the text by half the free width and right alignment by all of it. Taking
    // differences between layouts cancels the gap in front of the first glyph.
    EXPECT_NEAR(MinX(centre) - MinX(left), (width - left.width) / 2, 1e-3f);
    EXPECT_NEAR(MinX(right) - MinX(left), width - left.width, 1e-3f);

    TextLayout top = Layout("Score", width, height);
    TextLayout middle = Layout("Score", width, height, TextAlignX::Left, TextAlignY::Middle);
    TextLayout bottom = Layout("Score", width, height, TextAlignX::Left, TextAlignY::Bottom);
    // One line at this size is 20 high, so bottom alignment lowers the text by 100 - 20 = 80 and
    // middle alignment by 40.
    EXPECT_NEAR(MaxY(top) - MaxY(bottom), height - top.height, 1e-3f);
    EXPECT_NEAR(MaxY(top) - MaxY(middle), (height - top.height) / 2, 1e-3f);
    EXPECT_LE(MaxY(top), height + 1e-3f) << "the top line stays inside the rectangle";
}

TEST_F(TextLayoutTest, SizeScalesWithTheFontSize) {
    TextLayoutOptions o;
    o.fontSize = 40;
    TextLayout big = LayoutText(*font, "+150", o);
    // Font size 40 against the helper's 20, hence the factor of two.
    EXPECT_NEAR(big.width, 2 * Layout("+150", 0, 0).width, 1e-2f);
}

TEST_F(TextLayoutTest, BadBytesAndUnknownCodePointsStillDrawAGlyph) {
    EXPECT_EQ(Layout("a\xFF" "b", 0, 100).quads.size(), 3u) << "U+FFFD is in the atlas";
    // The three bytes form one valid code point, so one glyph is drawn, not three.
    EXPECT_EQ(Layout("\xE4\xB8\xAD", 0, 100).quads.size(), 1u) << "a code point outside the atlas draws '?'";
}

}  // namespace
}  // namespace hm
