// CountUpText: a number that counts up while its line is revealed. The text is written once
// (the end panel's "+ 12" gold), and while the `holder` grows from scale 0 to 1 the label shows
// the number times that scale, so it counts from 0 within the reveal's own time; at full scale
// it shows exactly the text that was written. Only the label changes, never the value behind.
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/text.hpp"

namespace hm {

class CountUpText : public Component {
    HM_COMPONENT(CountUpText)
public:
    Ref<ui::Text> text;  // the label (a text on this node by default)
    Ref<Node> holder;    // the node whose reveal drives the count (this node by default)

    void Fields(FieldVisitor& f) override {
        f("text", text);
        f("holder", holder);
    }

    void Awake() override;
    void LateUpdate() override;

private:
    std::string written_;  // the text as last written by its owner
    bool counting_ = false;
};

// The text with its last whole number replaced by that number times `fraction` (rounded
// towards zero): ("+ 12", 0.5) gives "+ 6". Text without a number is returned as it is.
std::string CountedText(const std::string& text, float fraction);

}  // namespace hm
