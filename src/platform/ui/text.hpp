// Text: a label drawn in the game's font inside its rectangle — the counters of the HUD, the
// floating score texts, the menu's captions. Layout (wrapping, alignment) is done by the
// renderer's text layout on demand.
#pragma once

#include <string>

#include "platform/render/text_layout.hpp"
#include "platform/ui/graphic.hpp"

namespace hm::ui {

// Where the block of lines sits in the rectangle.
enum class TextAnchor : int {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Text : public Graphic {
    HM_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;  // canvas units from the highest ascender to the lowest descender
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines between words that would leave the rectangle; off lets them run on.
    bool wrap = true;
    float lineSpacing = 1;

    void Fields(FieldVisitor& f) override;

    // The layout options for the current rectangle and settings.
    TextLayoutOptions LayoutOptions() const;
    // The glyphs in the node's local plane (canvas units, pivot at the origin), with the
    // default font; empty when the font is missing.
    TextLayout Layout() const;
    bool Describe(CanvasDrawItem& item) const override;
};

}  // namespace hm::ui
