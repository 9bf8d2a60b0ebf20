/*
 * Turns a JSON list of input events into a table keyed by frame number, then feeds one frame's
 * events at a time to Input. Loading checks the fields it uses and stops at the first fault, with
 * one line naming the source and the event's index. Positions stay in reference units, and nodes
 * stay as paths, until PushFrame runs, so each event is aimed at the window and scene as they are
 * at that moment.
 */
#include "platform/app/input_script.hpp"

#include "platform/assets/json_fields.hpp"
#include "platform/assets/load_limits.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/core/read_file.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/reference_screen.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace hm {
namespace {

using json = Json;

// A tap is stored as a PointerDown with the flag set; PushFrame adds the matching release. On an
// unknown name `type` keeps its old value.
bool ReadEventType(const json& e, InputEventType& type, bool& tap) {
    if (!e.contains("type") || !e["type"].is_string()) return false;
    const std::string name = e["type"].get<std::string>();
    tap = false;
    if (name == "down") type = InputEventType::PointerDown;
    else if (name == "drag" || name == "move") type = InputEventType::PointerMove;
    else if (name == "up") type = InputEventType::PointerUp;
    else if (name == "key") type = InputEventType::KeyDown;
    else if (name == "tap") type = InputEventType::PointerDown, tap = true;
    else return false;
    return true;
}

bool ReadKey(const json& e, KeyCode& key) {
    if (!e.contains("key") || !e["key"].is_string()) return false;
    const std::string name = e["key"].get<std::string>();
    if (name == "back" || name == "escape") key = KeyCode::Escape;
    else if (name == "space") key = KeyCode::Space;
    else if (name == "return") key = KeyCode::Return;
    else if (name == "f11") key = KeyCode::F11;
    else if (name == "quit" || name == "ctrl+q") key = KeyCode::Quit;
    else return false;
    return true;
}

// Reads a finite number field; absent fields keep `out`.
bool ReadOptionalNumber(const json& e, const char* field, float& out) {
    if (!e.contains(field)) return true;
    if (!e[field].is_number()) return false;
    const double value = e[field].get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // infinities and values of 1e7 or more in size. `out` changes only on success.
    if (!(value > -1e7 && value < 1e7)) return false;
    out = static_cast<float>(value);
    return true;
}

// A path found in both scenes means the active scene's node. Being found does not mean being
// visible: ScreenPointOfNode checks that.
Node* FindOnScreen(const std::string& path) {
    if (Scene* active = SceneManager::GetActiveScene())
        if (Node* node = active->Find(path)) return node;
    return SceneManager::PersistentScene().Find(path);
}

}  // namespace

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    FileRead read = ReadFileLimited(path, kMaxFileBytes);
    if (!read.text) {
        error = path + ": " + read.error;
        return false;
    }
    return LoadText(*read.text, path, error);
}

bool InputScript::LoadText(const std::string& text, const std::string& sourceName, std::string& error) {
    std::string syntax;
    std::optional<json> parsed = ParseJson(text, syntax);
    if (!parsed) {
        error = sourceName + ": " + syntax;
        return false;
    }
    const json& doc = *parsed;
    if (!doc.is_array()) {
        error = sourceName + ": expected a JSON list of input events";
        return false;
    }
    // Events gather in a local table that replaces `events_` only after the last one passes, so a
    // failed load leaves the earlier script as it was.
    std::multimap<long, ScriptedEvent> events;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& e = doc[i];
        std::string at = sourceName + ": event " + std::to_string(i);
        if (!e.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        // The order of the tests matters: the value is read as a number only once it is known to
        // be there and to be an integer, so 2.5 or "10" gives this error.
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long>() < 1) {
            error = at + " field \"frame\": expected a frame number from 1";
            return false;
        }
        ScriptedEvent scripted;
        // Kept with the event so that a warning during the run can still point to its place in the
        // script.
        scripted.source = at;
        InputEvent& ev = scripted.event;
        if (!ReadEventType(e, ev.type, scripted.tap)) {
            error = at + " field \"type\": expected down, drag, up, tap or key";
            return false;
        }
        if (ev.type == InputEventType::KeyDown) {
            if (!ReadKey(e, ev.key)) {
                error = at + " field \"key\": expected back, space, return, f11 or quit";
                return false;
            }
        } else if (e.contains("node")) {
            if (!e["node"].is_string() || e["node"].get<std::string>().empty()) {
                error = at + " field \"node\": expected a node path";
                return false;
            }
            scripted.node = e["node"].get<std::string>();
            // Both offsets may be left out. The second letter of the name picks the field: "dx"
            // goes to offset.x, "dy" to offset.y.
            for (const char* axis : {"dx", "dy"})
                if (!ReadOptionalNumber(e, axis, axis[1] == 'x' ? scripted.offset.x : scripted.offset.y)) {
                    error = at + " field \"" + axis + "\": expected a number of reference units";
                    return false;
                }
        } else {
            // Here both numbers are required, and ReadOptionalNumber accepts an absent field, so
            // presence is tested first.
            for (const char* axis : {"x", "y"})
                if (!e.contains(axis) || !ReadOptionalNumber(e, axis, axis[0] == 'x' ? ev.position.x : ev.position.y)) {
                    error = at + " field \"" + axis + "\": expected a number of reference units (or a \"node\")";
                    return false;
                }
        }
        // A key event has no finger, so a "pointer" field on one is ignored rather than checked.
        if (ev.type != InputEventType::KeyDown && e.contains("pointer")) {
            if (!e["pointer"].is_number_integer() || e["pointer"].get<long>() < 0 || e["pointer"].get<long>() > 15) {
                error = at + " field \"pointer\": expected a finger number from 0 to 15";
                return false;
            }
            ev.pointerId = e["pointer"].get<int>();
        }
        // The multimap sorts by frame and keeps equal frames in insertion order, so the script may
        // list frames in any order, while a "down" and an "up" both at frame 10 still play as
        // written.
        events.emplace(e["frame"].get<long>(), std::move(scripted));
    }
    events_ = std::move(events);
    return true;
}

std::optional<Vector2> InputScript::ScreenPointOfNode(const std::string& path) {
    Node* node = FindOnScreen(path);
    if (!node || !node->activeInHierarchy()) return std::nullopt;
    if (auto* rect = node->GetComponent<RectTransform>()) {
        const Canvas* canvas = node->GetComponentInParent<Canvas>();
        // A rectangle outside any canvas, like one whose root canvas has no event camera, is
        // converted with a null camera.
        const Camera* cam = canvas ? canvas->rootCanvas().eventCamera() : nullptr;
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie on a diagonal, so their average is the centre: (100, 200) and (300,
        // 260) give (200, 230).
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        return RectTransformUtility::WorldToScreenPoint(cam, centre);
    }
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const Vector3 screen = cam->WorldToScreenPoint(node->position());
    // At zero or negative depth the node is not in front of the camera, and its x and y would not
    // be a point anyone could press.
    if (screen.z <= 0) return std::nullopt;
    return Vector2{screen.x, screen.y};
}

void InputScript::PushFrame(long frame) const {
    auto [first, last] = events_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        const ScriptedEvent& scripted = it->second;
        // Works on a copy: the method is const, and the stored position must stay in reference
        // units so that pushing the frame again gives a fresh conversion.
        InputEvent ev = scripted.event;
        if (!scripted.node.empty()) {
            std::optional<Vector2> point = ScreenPointOfNode(scripted.node);
            if (!point) {
                Log::Warning(scripted.source + ": no node \"" + scripted.node + "\" on screen; event skipped");
                // Skips this event alone; the frame's others still go out. For a tap, neither the
                // press nor the release is sent.
                continue;
            }
            // The node's point is already in screen units, so only the offset is converted before
            // they are added.
            ev.position = *point + ReferenceScreen::OffsetToScreen(scripted.offset);
        } else {
            ev.position = ReferenceScreen::ToScreen(scripted.event.position);
        }
        Input::Push(ev);
        if (scripted.tap) {
            // The release reuses the copy, so it has the same finger and the same point as the
            // press, even if the press moved the node.
            ev.type = InputEventType::PointerUp;
            Input::Push(ev);
        }
    }
}

// Keys are sorted, so the last one is the highest frame. An empty script gives 0, which no event
// can have because frames start at 1.
long InputScript::LastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

}  // namespace hm
