// PositionsManager: marks the node of the level under which the enemies place their patrol
// and tracking route nodes, so that routes stay put while the enemies walk them.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm {

class PositionsManager : public Component {
    HM_COMPONENT(PositionsManager)
public:
    Ref<Node> positions;  // the holder of the enemies' route nodes

    void Fields(FieldVisitor& f) override { f("positions", positions); }
};

}  // namespace hm
