// An input script: timed pointer and key events for a repeatable run, as JSON:
//   [{"frame": 10, "type": "down", "x": 270, "y": 300}, {"frame": 11, "type": "drag", ...},
//    {"frame": 40, "type": "up", "x": 270, "y": 200}, {"frame": 50, "type": "key", "key": "back"},
//    {"frame": 60, "type": "tap", "node": "Canvas/Hud/Pause"}]
// x and y are from the bottom-left corner of the 540 × 960 reference screen, scaled to the
// window and centred on its safe area as the game's canvas is (ReferenceScreen), so a script
// plays alike at every size; "pointer" (default 0) names a finger.
// Keys: "back" (or "escape"), "space", "return", "f11" and "quit" (or "ctrl+q"), the keys a
// player's keyboard sends.
//
// A pointer event may name a node instead of x and y: "node" is a slash path from a root of the
// active scene (or of the persistent one), resolved when the event's frame comes, so scripts
// drive buttons and models without pixel coordinates and keep working when a layout moves. A UI
// node is hit at its rectangle's centre, any other node where the main camera sees its origin;
// "dx" and "dy" shift that point by reference units (a drag across a model). "tap" is a press and a
// release at the same point in one frame.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.hpp"

namespace hm {

class Scene;

class InputScript {
public:
    // Reads a script file; on a fault returns false and sets `error` to one line.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, const std::string& sourceName, std::string& error);
    // Queues the events of this frame number (counted from 1). An event whose node is not
    // there (or not on screen) is skipped with one warning naming the node.
    void PushFrame(long frame) const;
    long LastFrame() const;

    // Where a pointer aimed at `path` lands on screen: a UI rectangle's centre, or the main
    // camera's view of a node's origin. None when the node is missing, inactive or behind the
    // camera.
    static std::optional<Vector2> ScreenPointOfNode(const std::string& path);

private:
    struct ScriptedEvent {
        InputEvent event;
        std::string node;  // empty: `event.position` is the screen point
        Vector2 offset;    // added to the node's screen point
        bool tap = false;  // a press and a release at one point
        std::string source;
    };
    std::multimap<long, ScriptedEvent> events_;
};

}  // namespace hm
