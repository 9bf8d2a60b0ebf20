// Helpers of the UI tests: a component that records the pointer events it receives, a fixed
// screen size, and a scene from JSON text run by a headless engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/input.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/pointer_events.hpp"
#include "support/pointer.hpp"

namespace hm::test {

class PointerProbe : public Component,
                     public ui::IPointerDownHandler,
                     public ui::IDragHandler,
                     public ui::IPointerUpHandler,
                     public ui::IPointerClickHandler {
    HM_COMPONENT(PointerProbe)
public:
    // "Down 200,100", "Drag 210,100", "Up 300,20", "Click 200,100" in arrival order.
    std::vector<std::string> events;
    float lastValue = -1;
    int valueCalls = 0;

    void OnPointerDown(const ui::PointerEventData& e) override { Record("Down", e); }
    void OnDrag(const ui::PointerEventData& e) override { Record("Drag", e); }
    void OnPointerUp(const ui::PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(const ui::PointerEventData& e) override { Record("Click", e); }
    // Wired to controls by files.
    void OnValue(float v) {
        lastValue = v;
        ++valueCalls;
    }
    void OnIndex(int v) { OnValue(static_cast<float>(v)); }
    void OnFlag(bool v) { OnValue(v ? 1.0f : 0.0f); }

private:
    void Record(const char* what, const ui::PointerEventData& e) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                         std::to_string(static_cast<int>(e.position.y)));
    }
};

class ScreenSize {
public:
    ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(w_, h_); }

private:
    int w_, h_;
};

// A JSON scene made active, with an engine to step it and a pointer to drive it.
class UiScene {
public:
    explicit UiScene(const std::string& json, int screenWidth = 400, int screenHeight = 200)
        : screen_(screenWidth, screenHeight) {
        auto result = LoadSceneText(json, "ui-test");
        error = result.error;
        if (result.scene) scene = SceneManager::Activate(std::move(result.scene));
    }
    ~UiScene() { SceneManager::Shutdown(); }

    Node* Find(const std::string& path) const { return scene ? scene->Find(path) : nullptr; }
    template <class T>
    T* Get(const std::string& path) const {
        Node* n = Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    void Pointer(InputEventType type, float x, float y, int pointerId = 0) {
        testing::PointerFrame(engine, type, x, y, pointerId);
    }
    void Down(float x, float y, int id = 0) { Pointer(InputEventType::PointerDown, x, y, id); }
    void Move(float x, float y, int id = 0) { Pointer(InputEventType::PointerMove, x, y, id); }
    void Up(float x, float y, int id = 0) { Pointer(InputEventType::PointerUp, x, y, id); }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }

    Scene* scene = nullptr;
    std::string error;
    Engine engine;

private:
    ScreenSize screen_;
};

}  // namespace hm::test
