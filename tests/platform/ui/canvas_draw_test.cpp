// The UI hands the renderer plain draw items: what each widget shows, in drawing order,
// grouped per canvas, screen canvases in rising sorting order.
#include <gtest/gtest.h>

#include "platform/render/canvas_draw_items.hpp"
#include "platform/ui/ui_test_support.hpp"

namespace hm {
namespace {

// The file order is deliberately the reverse of the drawing order: Front, with sorting order 2, is
// listed before Back, which has none and counts as 0. The panel image names no sprite, which leads
// to the white texture checked below.
constexpr const char* kTwoCanvases = R"({"name": "Ui", "nodes": [
  {"name": "Front", "components": [{"component": "Canvas", "sortingOrder": 2}, {"component": "RectTransform"}],
   "children": [
     {"name": "Dot", "components": [
        {"component": "RectTransform", "sizeDelta": [40, 40]},
        {"component": "Image", "sprite": "circle", "color": [1, 0, 0, 1]}]}]},
  {"name": "Back", "components": [{"component": "Canvas"}, {"component": "RectTransform"}],
   "children": [
     {"name": "Panel", "components": [
        {"component": "RectTransform", "sizeDelta": [100, 50]},
        {"component": "Image", "color": [0, 0, 1, 0.5]}]},
     {"name": "Label", "components": [
        {"component": "RectTransform", "sizeDelta": [200, 40]},
        {"component": "Text", "text": "Hi", "fontSize": 20}]},
     {"name": "Hidden", "active": false, "components": [
        {"component": "RectTransform"}, {"component": "Image"}]}]}]})";

TEST(CanvasDrawItems, EachWidgetBecomesAPlainItemInDrawingOrder) {
    test::UiScene ui(kTwoCanvases);
    ASSERT_TRUE(ui.scene) << ui.error;
    ui.engine.Frame(1.0f / 60);
    const std::vector<CanvasDrawGroup> groups = CollectCanvasDrawGroups({ui.scene});
    // Fatal on purpose: the groups are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(groups.size(), 2u);

    // The back canvas (sorting order 0) first: its panel under its label.
    const CanvasDrawGroup& back = groups[0];
    EXPECT_TRUE(back.screenSpace);
    EXPECT_EQ(back.sortingOrder, 0);
    // The file sets no render mode and no camera, so the canvas draws directly to the screen and
    // carries a null camera. Code that reads the group must allow for that.
    EXPECT_EQ(back.camera, nullptr);
    ASSERT_EQ(back.items.size(), 2u) << "the inactive image is not drawn";
    const CanvasDrawItem& panel = back.items[0];
    EXPECT_EQ(panel.texture, CanvasTexture::White);
    EXPECT_EQ(panel.node, ui.Find("Back/Panel"));
    EXPECT_EQ(panel.color, Color(0, 0, 1, 0.5f));
    // An image without a partial fill is a fan of its four corners.
    EXPECT_EQ(panel.fan.size(), 4u);
    // The size handed on is that of the rectangle, 100 by 50, as given by its sizeDelta.
    EXPECT_EQ(panel.textureSize, Vector2(100, 50));
    const CanvasDrawItem& label = back.items[1];
    EXPECT_EQ(label.texture, CanvasTexture::Font);
    // Text carries its quads in glyphs and leaves the fan empty, so the two kinds of item are told
    // apart by which list is filled.
    EXPECT_TRUE(label.fan.empty());
    EXPECT_EQ(label.glyphs.size(), 2u) << "one quad per letter of \"Hi\"";

    const CanvasDrawGroup& front = groups[1];
    EXPECT_EQ(front.sortingOrder, 2);
    ASSERT_EQ(front.items.size(), 1u);
    EXPECT_EQ(front.items[0].texture, CanvasTexture::Circle);
    EXPECT_EQ(front.items[0].color, Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace hm
