// Sends a player with a fresh profile to the training level before anything else.
//
// The odd spellings (`CheckFirstTimeGuid`, `guidSceneId`) are fixed names of the game's files and
// wired calls: never correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class CheckFirstTimeGuid : public Component {
    HM_COMPONENT(CheckFirstTimeGuid)
public:
    // Build index of the guide scene.
    int guidSceneId = 51;

    void Fields(FieldVisitor& f) override { f("guidSceneId", guidSceneId); }
    // A profile without the first-run key loads the guide scene (at the end of this frame).
    void Start() override;
};

}  // namespace hm
