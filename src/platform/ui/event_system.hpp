// EventSystem: the UI's share of every scene. Each frame, before anything else runs, it keeps
// the canvases laid out for the current screen, then routes the input queue's pointer events:
// a press goes to the topmost raycast target under it (highest canvas sorting order first,
// then the latest in hierarchy order, which is also drawn last); the drags and the release of
// that pointer go to the node that took the press even after the pointer has left it.
#pragma once

#include <map>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/core/scene_system.hpp"
#include "platform/ui/pointer_events.hpp"

namespace hm {
class Scene;
class Camera;
}  // namespace hm

namespace hm::ui {

class Graphic;

// The drawn graphics of a scene in the order they are drawn: by the rising sorting order of
// their canvas (Canvas::sortingCanvas), then in hierarchy order (a parent before its children). The renderer
// draws this list; raycasts read it backwards.
std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
// The same for scenes that share the screen, in the order given (the active scene, then the
// persistent one): at equal sorting orders a later scene's graphics are drawn over an earlier's.
std::vector<Graphic*> GraphicsInDrawOrder(const std::vector<const Scene*>& scenes);

class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}
    static EventSystem* Of(const Scene& scene);

    void OnInput(const std::vector<InputEvent>& events) override;

    // Places screen-space canvases and their rectangles for the current screen size (the
    // first frame, after a resize, after a camera moved).
    void RefreshLayout();

    // The raycast targets under a screen point, topmost first, among the graphics of every
    // scene on screen (an overlay kept across scene loads covers the scene below it).
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    Graphic* RaycastTopmost(Vector2 screenPoint) const;
    // Whether a pointer is held down on a UI target.
    bool IsPointerPressingUi(int pointerId = 0) const;

    // Routes one event at once (the frame's queue goes through here).
    void HandleEvent(const InputEvent& event);

private:
    struct Press {
        Ref<Node> pressNode;
        Ref<Node> dragNode;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<Camera> camera;
    };

    void PointerDown(const InputEvent& event);
    void PointerMove(const InputEvent& event);
    void PointerUp(const InputEvent& event, bool click);
    PointerEventData MakeEvent(const Press& press, Vector2 position) const;

    Scene& scene_;
    std::map<int, Press> presses_;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
};

}  // namespace hm::ui
