// An input script: timed pointer and key events for a repeatable run, as JSON:
//   [{"frame": 10, "type": "down", "x": 270, "y": 300}, {"frame": 11, "type": "drag", ...},
//    {"frame": 40, "type": "up", "x": 270, "y": 200}, {"frame": 50, "type": "key", "key": "back"}]
// x and y are screen pixels from the bottom-left corner; "pointer" (default 0) names a finger.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/input.hpp"

namespace hm {

class InputScript {
public:
    // Reads a script file; on a fault returns false and sets `error` to one line.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, const std::string& sourceName, std::string& error);
    // Queues the events of this frame number (counted from 1).
    void PushFrame(long frame) const;
    long LastFrame() const;

private:
    std::multimap<long, InputEvent> events_;
};

}  // namespace hm
