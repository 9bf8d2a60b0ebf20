// Zorvik: the game's own small utilities shared by every subsystem.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/core/node.hpp"
#include "platform/core/routines.hpp"

namespace hm {

class Zorvik {
public:
    // Runs `action` once after `seconds` of scaled game time: slow motion stretches the wait
    // and a paused level holds it. The routine belongs to `component` and ends with it.
    static RoutineId ExecuteAfterTime(Component& component, float seconds, std::function<void()> action) {
        return Routines::After(component, seconds, std::move(action));
    }

    // Depth first below `parent`: each direct child is compared by exact name before its own
    // subtree is searched. Null when nothing matches or there is no parent.
    static Node* RecursiveFindChild(const Node* parent, std::string_view childName) {
        return parent ? parent->RecursiveFindChild(childName) : nullptr;
    }
};

}  // namespace hm
