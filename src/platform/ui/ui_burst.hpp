// UiBurst: a burst of the node's child images, fired the moment `trigger` starts to grow from
// scale 0 (a star of the end panel popping in). Each child flies from the node's centre out to
// where it is laid out, shrinking and fading; a child laid out at the centre swells and fades
// instead (a flash behind the star). It runs in unscaled seconds and moves only its children.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm {

class UiBurst : public Component {
    HM_COMPONENT(UiBurst)
public:
    Ref<Node> trigger;      // fires when its scale leaves 0 (the parent by default)
    float lifetime = 0.6f;  // seconds a burst lasts
    float flashScale = 1.8f;  // how large a centred child swells

    void Fields(FieldVisitor& f) override {
        f("trigger", trigger);
        f("lifetime", lifetime);
        f("flashScale", flashScale);
    }

    void Awake() override;
    void Update() override;

    bool playing() const { return age_ >= 0; }
    void Play();

private:
    struct Piece {
        Ref<Node> node;
        Vector2 end;      // its laid-out place, where it flies to
        float alpha = 1;  // its laid-out opacity
    };
    void Place(float t);

    std::vector<Piece> pieces_;
    float age_ = -1;
    bool armed_ = true;  // the trigger is at 0 and may fire
};

}  // namespace hm
