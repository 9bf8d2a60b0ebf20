// SpriteVariable: a shared settings asset holding one sprite, by the name an Image shows.
#pragma once

#include <string>

#include "platform/assets/asset.hpp"

namespace hm {

class SpriteVariable : public Asset {
    HM_ASSET(SpriteVariable)
public:
    // The sprite's name; empty is no sprite.
    std::string value;

    void Fields(FieldVisitor& f) override { f("value", value); }

    void Set(std::string sprite) { value = std::move(sprite); }
    // An absent source changes nothing.
    void Set(const SpriteVariable* source) {
        if (source) value = source->value;
    }
};

}  // namespace hm
