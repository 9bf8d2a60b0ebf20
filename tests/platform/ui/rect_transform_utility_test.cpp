// Conversions between screen points and UI rectangles for the three canvas kinds.
#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"
#include "platform/ui/ui_test_support.hpp"

namespace hm {
namespace {

// Each axis is compared apart, so a failure shows which one is off, and the text names the point
// under test.
void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-2f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-2f) << what;
}

// Holds a camera, a canvas and a 40 by 20 box whose centre lies 50, 25 units from the canvas
// centre. No engine steps this scene, so the overlay and camera tests call UpdatePose themselves
// before they measure.
class Conversions : public ::testing::Test {
protected:
    Conversions() : screen_(400, 200) {
        scene_.AwakeAll();
        Node* eye = scene_.CreateNode("Camera");
        camera_ = eye->AddComponent<Camera>();
        canvasNode_ = scene_.CreateNode("Canvas");
        canvas_ = canvasNode_->AddComponent<Canvas>();
        canvasNode_->AddComponent<RectTransform>();
        box_ = scene_.CreateNode("Box", canvasNode_)->AddComponent<RectTransform>();
        box_->SetSizeDelta({40, 20});
        box_->SetAnchoredPosition({50, 25});
    }
    void UseCamera() {
        canvas_->renderMode = RenderMode::ScreenSpaceCamera;
        canvas_->worldCamera = camera_;
        canvas_->planeDistance = 10;
        canvas_->UpdatePose();
    }
    // Declared before the scene, so the size is in force when the canvas is made and is put back
    // after the scene is gone.
    test::ScreenSize screen_;
    Scene scene_;
    Camera* camera_ = nullptr;
    Node* canvasNode_ = nullptr;
    Canvas* canvas_ = nullptr;
    RectTransform* box_ = nullptr;
};

TEST_F(Conversions, OverlayCanvasWorldUnitsAreScreenPixels) {
    canvas_->constantScaleFactor = 2;
    canvas_->UpdatePose();
    // The box's centre is 50, 25 canvas units right of and above the screen's centre: 100, 50 pixels.
    ExpectNear(RectTransformUtility::WorldToScreenPoint(nullptr, box_->node().position()), {300, 150}, "centre");
    Vector2 local;
    // 20 pixels right of the centre and 10 below it, divided by the scale factor of 2, give 10,
    // -5.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box_, {320, 140}, nullptr, local));
    ExpectNear(local, {10, -5}, "pixels become canvas units");
    // At factor 2 the box covers 260..340 by 130..170 pixels, so this point lies one pixel inside
    // its edges and the next one pixel outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box_, {339, 169}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box_, {341, 150}, nullptr));
}

TEST_F(Conversions, CameraCanvasFillsTheViewAtItsPlaneDistance) {
    UseCamera();
    EXPECT_EQ(canvas_->eventCamera(), camera_);
    auto corners = canvasNode_->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectNear(RectTransformUtility::WorldToScreenPoint(camera_, corners[0]), {0, 0}, "lower-left corner");
    ExpectNear(RectTransformUtility::WorldToScreenPoint(camera_, corners[2]), {400, 200}, "upper-right corner");
    EXPECT_NEAR(canvasNode_->position().z, 10, 1e-4f);
    ExpectNear(RectTransformUtility::WorldToScreenPoint(camera_, box_->node().position()), {250, 125}, "box centre");
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box_, {260, 120}, camera_, local));
    ExpectNear(local, {10, -5}, "local point through the camera");
}

TEST_F(Conversions, ACameraCanvasFollowsItsCameraEachFrame) {
    UseCamera();
    camera_->node().SetPosition({5, 0, 0});
    // Without this call the canvas would stay where it was, and the box would slide left on screen
    // as the camera moved right.
    canvas_->UpdatePose();
    ExpectNear(RectTransformUtility::WorldToScreenPoint(camera_, box_->node().position()), {250, 125},
               "the box keeps its place on screen");
}

TEST_F(Conversions, AWorldCanvasBehindTheCameraIsNotHit) {
    canvas_->renderMode = RenderMode::WorldSpace;
    canvasNode_->SetPosition({0, 0, -10});
    Vector2 local;
    // The ray through the screen centre runs along +z, so it does not meet a plane at z = -10.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box_, {200, 100}, camera_, local));
    canvasNode_->SetPosition({0, 0, 10});
    // The ray meets the plane at the canvas centre, which is outside the box. The result is still
    // true, because it tells whether the plane was hit, not the rectangle.
    EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box_, {200, 100}, camera_, local));
    canvasNode_->SetRotation(Quaternion::Euler(0, 90, 0));  // edge on
    // The turned plane contains the ray, so there is no single crossing point to return.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box_, {200, 100}, camera_, local));
}

}  // namespace
}  // namespace hm
