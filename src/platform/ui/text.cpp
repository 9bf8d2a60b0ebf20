/*
 * Turns the label's settings and rectangle into glyph quads for drawing. Describe takes them from
 * Layout, which gets its size, alignment and wrapping from LayoutOptions. Nothing is cached here,
 * so each call lays the string out afresh.
 */
#include "platform/ui/text.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/render/canvas_draw_items.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(Text)

void Text::Fields(FieldVisitor& f) {
    f("text", text);
    f("fontSize", fontSize);
    f("color", color);
    f("alignment", alignment);
    f("wrap", wrap);
    f("lineSpacing", lineSpacing);
    f("raycastTarget", raycastTarget);
}

TextLayoutOptions Text::LayoutOptions() const {
    TextLayoutOptions options;
    options.fontSize = static_cast<float>(fontSize > 0 ? fontSize : 0);
    if (const RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        options.width = r.width;
        options.height = r.height;
    }
    const int a = static_cast<int>(alignment);
    // The anchors are numbered row by row, three to a row: LowerCenter is 7, so column 7 % 3 = 1
    // and row 7 / 3 = 2. A number outside 0..8 counts as upper left.
    const int column = a >= 0 && a <= 8 ? a % 3 : 0, row = a >= 0 && a <= 8 ? a / 3 : 0;
    options.alignX = static_cast<TextAlignX>(column);
    options.alignY = static_cast<TextAlignY>(row);
    options.wrap = wrap;
    options.lineSpacing = lineSpacing;
    return options;
}

TextLayout Text::Layout() const {
    const Font* font = Font::Default();
    if (!font) return {};
    TextLayout layout = LayoutText(*font, text, LayoutOptions());
    // From the rectangle's lower-left corner into the node's plane.
    if (const RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        for (GlyphQuad& q : layout.quads) {
            q.x0 += r.x;
            q.x1 += r.x;
            q.y0 += r.y;
            q.y1 += r.y;
        }
    }
    return layout;
}

bool Text::Describe(CanvasDrawItem& item) const {
    item.texture = CanvasTexture::Font;
    item.node = &node();
    item.color = drawColor();
    item.glyphs = Layout().quads;
    // True even when the glyph list is empty, as it is without a font.
    return true;
}

}  // namespace hm::ui
