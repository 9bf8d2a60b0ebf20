#include "platform/ui/event_system.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/assets/scene_manager.hpp"
#include "platform/core/input.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace hm::ui {

namespace {

struct DrawnGraphic {
    Graphic* graphic;
    int order;             // the sorting order of its canvas
    const Canvas* canvas;  // the nearest canvas above it
};

enum class UiKind { Other, Canvas, Graphic };

// What a component is to the UI, decided once per type: a dynamic_cast compares type names
// and the draw order is collected every frame.
UiKind KindOf(Component& component) {
    static std::unordered_map<const char*, UiKind> kinds;
    const char* type = component.TypeName();
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    UiKind kind = dynamic_cast<Canvas*>(&component)    ? UiKind::Canvas
                  : dynamic_cast<Graphic*>(&component) ? UiKind::Graphic
                                                       : UiKind::Other;
    kinds.emplace(type, kind);
    return kind;
}

// Depth first, carrying the canvas and the sorting order down, so that no graphic has to
// look for its canvas again.
void CollectDrawn(const Node& node, const Canvas* canvas, int order, std::vector<DrawnGraphic>& out) {
    if (!node.activeInHierarchy()) return;
    // One pass over the components, without the lookups' allocations: this runs every frame.
    const std::size_t first = out.size();
    bool hasCanvas = false;
    for (const auto& component : node.components()) {
        if (component->IsDestroyed()) continue;
        const UiKind kind = KindOf(*component);
        if (kind == UiKind::Graphic) {
            auto* g = static_cast<Graphic*>(component.get());
            if (g->enabled()) out.push_back({g, order, canvas});
        } else if (kind == UiKind::Canvas && !hasCanvas) {
            hasCanvas = true;
            const auto* c = static_cast<const Canvas*>(component.get());
            if (!c->enabled()) {  // a disabled canvas hides what it holds
                out.resize(first);
                return;
            }
            if (!canvas || c->overrideSorting) order = c->sortingOrder;
            canvas = c;
            for (std::size_t i = first; i < out.size(); ++i) out[i] = {out[i].graphic, order, canvas};
        }
    }
    if (!canvas) out.resize(first);
    for (const Node* child : node.children()) CollectDrawn(*child, canvas, order, out);
}

std::vector<DrawnGraphic> DrawnInOrder(const std::vector<const Scene*>& scenes) {
    std::vector<DrawnGraphic> drawn;
    for (const Scene* scene : scenes)
        for (const Node* root : scene->roots()) CollectDrawn(*root, nullptr, 0, drawn);
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const DrawnGraphic& a, const DrawnGraphic& b) { return a.order < b.order; });
    return drawn;
}

// The scenes whose graphics share the screen with this one's: the active scene, then the
// persistent one (drawn over it at the same sorting order). A scene outside the scene manager
// (a test's) is alone.
std::vector<const Scene*> ScreenScenes(const Scene& scene) {
    // Without an active scene the manager is not in use: nothing to share the screen with (and
    // no persistent scene is made for nothing).
    const Scene* active = SceneManager::GetActiveScene();
    if (!active) return {&scene};
    const Scene* persistent = &SceneManager::PersistentScene();
    if (&scene != active && &scene != persistent) return {&scene};
    return {active, persistent};
}

// The first node at or above `from` with a live handler of this kind.
template <class Handler>
Node* HandlerNode(Node* from) {
    for (Node* n = from; n; n = n->parent())
        for (auto& c : n->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return n;
    return nullptr;
}

// Calls every live handler of this kind on the node. The list is taken first: a handler may
// add components or destroy things while it runs.
template <class Handler, class Call>
void Send(Node* node, Call call) {
    if (!node) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : node->components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (Ref<Component>& target : targets) {
        Component* c = target.Get();
        if (c && !c->IsDestroyed() && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const std::vector<const Scene*>& scenes) {
    std::vector<Graphic*> graphics;
    for (const DrawnGraphic& d : DrawnInOrder(scenes)) graphics.push_back(d.graphic);
    return graphics;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) { return GraphicsInDrawOrder({&scene}); }

EventSystem* EventSystem::Of(const Scene& scene) { return scene.GetSystem<EventSystem>(); }

void EventSystem::RefreshLayout() {
    const bool resized = Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_;
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
    for (Canvas* canvas : scene_.FindObjectsOfType<Canvas>()) {
        if (!canvas->enabled() || !canvas->isRootCanvas()) continue;
        canvas->UpdatePose();
        if (!resized) continue;
        if (auto* rt = canvas->GetComponent<RectTransform>()) rt->SyncChildren();
        else
            for (Node* child : canvas->node().children())
                if (auto* childRect = child->GetComponent<RectTransform>()) {
                    childRect->Sync();
                    childRect->SyncChildren();
                }
    }
}

void EventSystem::OnInput(const std::vector<InputEvent>& events) {
    RefreshLayout();
    for (const InputEvent& e : events) HandleEvent(e);
}

void EventSystem::HandleEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown: PointerDown(event); break;
        case InputEventType::PointerMove: PointerMove(event); break;
        case InputEventType::PointerUp: PointerUp(event, true); break;
        case InputEventType::KeyDown: break;
    }
}

namespace {
// The raycast targets under the point, topmost first; only the first when `all` is null.
Graphic* Raycast(const Scene& scene, Vector2 screenPoint, std::vector<Graphic*>* all) {
    const std::vector<DrawnGraphic> drawn = DrawnInOrder(ScreenScenes(scene));
    const Canvas* lastCanvas = nullptr;
    const Camera* camera = nullptr;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        const RectTransform* rt = it->graphic->rectTransform();
        if (!rt) continue;
        if (it->canvas != lastCanvas) {
            lastCanvas = it->canvas;
            camera = lastCanvas->eventCamera();
        }
        if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera)) continue;
        if (!all) return it->graphic;
        all->push_back(it->graphic);
    }
    return all && !all->empty() ? all->front() : nullptr;
}
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Graphic*> hits;
    Raycast(scene_, screenPoint, &hits);
    return hits;
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) const { return Raycast(scene_, screenPoint, nullptr); }

bool EventSystem::IsPointerPressingUi(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it != presses_.end() && (it->second.pressNode || it->second.dragNode);
}

PointerEventData EventSystem::MakeEvent(const Press& press, Vector2 position) const {
    PointerEventData e;
    e.position = position;
    e.pressPosition = press.pressPosition;
    e.delta = position - press.lastPosition;
    e.pressEventCamera = press.camera.Get();
    e.pointerPress = press.pressNode.Get();
    return e;
}

void EventSystem::PointerDown(const InputEvent& event) {
    // A press on a pointer still held (its release was lost) ends the old press first.
    if (presses_.count(event.pointerId)) PointerUp(event, false);
    Graphic* hit = RaycastTopmost(event.position);
    // Every scene's system sees the press; the one whose scene holds the topmost target takes it.
    if (!hit || hit->node().scene() != &scene_) return;
    Node* hitNode = &hit->node();
    Press press;
    Node* pressNode = HandlerNode<IPointerDownHandler>(hitNode);
    if (!pressNode) pressNode = HandlerNode<IPointerClickHandler>(hitNode);
    press.pressNode = pressNode;
    press.dragNode = HandlerNode<IDragHandler>(hitNode);
    press.pressPosition = press.lastPosition = event.position;
    press.camera = hit->canvas()->eventCamera();
    Press& stored = presses_[event.pointerId] = press;

    PointerEventData e = MakeEvent(stored, event.position);
    e.pointerId = event.pointerId;
    e.pointerCurrentRaycast = hitNode;
    Send<IPointerDownHandler>(pressNode, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(const InputEvent& event) {
    auto it = presses_.find(event.pointerId);
    if (it == presses_.end()) return;
    Press& press = it->second;
    if (event.position == press.lastPosition) return;
    PointerEventData e = MakeEvent(press, event.position);
    e.pointerId = event.pointerId;
    press.lastPosition = event.position;
    Send<IDragHandler>(press.dragNode.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(const InputEvent& event, bool click) {
    auto it = presses_.find(event.pointerId);
    if (it == presses_.end()) return;
    Press press = it->second;
    presses_.erase(it);
    PointerEventData e = MakeEvent(press, event.position);
    e.pointerId = event.pointerId;
    Graphic* hit = click ? RaycastTopmost(event.position) : nullptr;
    e.pointerCurrentRaycast = hit ? &hit->node() : nullptr;
    Node* pressNode = press.pressNode.Get();
    Send<IPointerUpHandler>(pressNode, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (click && hit && pressNode && HandlerNode<IPointerClickHandler>(&hit->node()) == pressNode)
        Send<IPointerClickHandler>(pressNode, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace hm::ui
