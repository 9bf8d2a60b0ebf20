#include "platform/ui/reference_screen.hpp"

#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace hm::ReferenceScreen {
namespace {

const Canvas* ScalingCanvasOf(const Scene* scene) {
    if (!scene) return nullptr;
    for (const Canvas* canvas : scene->FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas() && canvas->IsScreenSpace() &&
            canvas->uiScaleMode == ScaleMode::ScaleWithScreenSize)
            return canvas;
    return nullptr;
}

}  // namespace

float Scale() {
    const Canvas* canvas = ScalingCanvasOf(SceneManager::GetActiveScene());
    if (!canvas && SceneManager::GetActiveScene()) canvas = ScalingCanvasOf(&SceneManager::PersistentScene());
    if (canvas) return canvas->scaleFactor();
    return Canvas::ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, kSize,
                                  ScreenMatchMode::Expand, 0);
}

Vector2 ToScreen(Vector2 reference) {
    const SafeArea safe = Screen::safeArea();
    const Vector2 safeCentre{safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f};
    const float scale = Scale();
    // Scaled first and shifted after: on the reference screen itself (or one twice its size)
    // both steps are exact, so a stored proof meets the very pixels it was found with.
    return reference * scale + (safeCentre - kSize * 0.5f * scale);
}

Vector2 OffsetToScreen(Vector2 offset) { return offset * Scale(); }

}  // namespace hm::ReferenceScreen
