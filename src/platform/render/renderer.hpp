// Renderer: what every drawn component shares — hidden while disabled or its node is
// inactive, and whether it casts and receives shadows.
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class Renderer : public Component {
public:
    bool castShadows = true;
    bool receiveShadows = true;

    // Drawn this frame: enabled and its node active.
    bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace hm
