#include "platform/app/input_script.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hm {

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

bool InputScript::LoadText(const std::string& text, const std::string& sourceName, std::string& error) {
    using nlohmann::json;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = sourceName + ": expected a JSON list of input events";
        return false;
    }
    std::multimap<long, InputEvent> events;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& e = doc[i];
        std::string at = sourceName + ": event " + std::to_string(i);
        if (!e.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long>() < 1) {
            error = at + " field \"frame\": expected a frame number from 1";
            return false;
        }
        std::string type = e.value("type", "");
        InputEvent ev;
        if (type == "down") ev.type = InputEventType::PointerDown;
        else if (type == "drag" || type == "move") ev.type = InputEventType::PointerMove;
        else if (type == "up") ev.type = InputEventType::PointerUp;
        else if (type == "key") ev.type = InputEventType::KeyDown;
        else {
            error = at + " field \"type\": expected down, drag, up or key";
            return false;
        }
        if (ev.type == InputEventType::KeyDown) {
            std::string key = e.value("key", "");
            if (key == "back" || key == "escape") ev.key = KeyCode::Escape;
            else if (key == "space") ev.key = KeyCode::Space;
            else if (key == "return") ev.key = KeyCode::Return;
            else {
                error = at + " field \"key\": expected back, space or return";
                return false;
            }
        } else {
            for (const char* axis : {"x", "y"})
                if (!e.contains(axis) || !e[axis].is_number()) {
                    error = at + " field \"" + axis + "\": expected a number of pixels";
                    return false;
                }
            ev.position = {e["x"].get<float>(), e["y"].get<float>()};
            if (e.contains("pointer")) {
                if (!e["pointer"].is_number_integer()) {
                    error = at + " field \"pointer\": expected an integer";
                    return false;
                }
                ev.pointerId = e["pointer"].get<int>();
            }
        }
        events.emplace(e["frame"].get<long>(), ev);
    }
    events_ = std::move(events);
    return true;
}

void InputScript::PushFrame(long frame) const {
    auto [first, last] = events_.equal_range(frame);
    for (auto it = first; it != last; ++it) Input::Push(it->second);
}

long InputScript::LastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

}  // namespace hm
