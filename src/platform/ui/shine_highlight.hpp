// ShineHighlight: a looping sweep of light across a button, to draw the eye to it (the next
// level to play). A bright band crosses the rectangle from left to right, fading in and out
// at the edges, then rests before the next pass. It runs on unscaled time.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"

namespace hm::ui {

class ShineHighlight : public Component {
    HM_COMPONENT(ShineHighlight)
public:
    Color color{1, 1, 0.85f, 0.6f};  // the band at its brightest
    float bandWidth = 0.22f;         // fraction of the rectangle's width
    float sweepSeconds = 0.8f;       // one crossing
    float restSeconds = 1.2f;        // between two crossings

    void Fields(FieldVisitor& f) override;

    // Starts the sweep from the beginning. False when the node has no rectangle to cross.
    bool Play();
    bool isPlaying() const { return playing_; }
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceBand();

    Ref<Node> band_;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace hm::ui
