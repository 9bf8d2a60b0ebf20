// What a frame must draw again: the places where what it draws differs from the last frame —
// a mesh where it was and where it is, a caster's shadow where it can fall, a canvas shape —
// and the whole picture when the view, its size or the order of what stayed changes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/frame_damage.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive_mesh.hpp"

namespace hm {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// A camera 10 units up and back, looking down at a yard with three cubes; the sun from above.
struct Yard {
    ViewLook look;
    DrawList list;
    // Frames are compared by what each item's source points to, so a cube keeps its address for as
    // long as the yard lives.
    int renderers[3] = {};  // the cubes' stand-in renderers (only their addresses are used)

    // From (0, 10, -10), pitched down 45 degrees, the camera looks straight at the origin, so the
    // cubes lie around the middle of the picture. Each is a unit box centred at y = 0.5 and so
    // stands on the ground at y = 0.
    Yard() {
        look.camera = this;
        look.viewProjection = Matrix4::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 100) *
                              Matrix4::LookFrom({0, 10, -10}, Quaternion::Euler(45, 0, 0));
        look.sunTravel = Vector3(0.35f, -1, 0.45f).normalized();
        look.shadowMode = 1;
        look.shadowTexelWorld = 0.02f;
        Add(&renderers[0], {-3, 0.5f, 0});
        Add(&renderers[1], {3, 0.5f, 0});
        Add(&renderers[2], {0, 0.5f, 4});
    }
    // Puts the same item in both lists, so that each cube is drawn and also casts a shadow. The
    // order of the calls is the drawing order.
    void Add(const void* source, Vector3 at) {
        DrawItem item;
        item.source = source;
        item.mesh = &PrimitiveMesh(PrimitiveType::Box);
        item.model = Matrix4::TRS(at, Quaternion(), Vector3::one());
        list.opaque.push_back(item);
        list.shadowCasters.push_back(item);
    }
    // Changes the cube in both lists; if only one were changed, its picture and its shadow would
    // be in different places.
    void Move(int cube, Vector3 to) {
        for (auto* items : {&list.opaque, &list.shadowCasters})
            for (DrawItem& item : *items)
                if (item.source == &renderers[cube]) item.model = Matrix4::TRS(to, Quaternion(), Vector3::one());
    }
    // The pixels of a unit cube centred at `at`, for a view of the full frame size.
    PixelRect Where(Vector3 at) const {
        WorldBounds box;
        box.Add(at - Vector3(0.5f, 0.5f, 0.5f));
        box.Add(at + Vector3(0.5f, 0.5f, 0.5f));
        return PixelsOf(box, look.viewProjection, kWidth, kHeight);
    }
    // Maps -1..1 to pixels with y counted upwards: the middle of the view, (0, 0), becomes (270,
    // 480).
    Vector3 OnScreen(Vector3 world) const {
        const Vector3 ndc = look.viewProjection.MultiplyPoint(world);
        return {(ndc.x + 1) * 0.5f * kWidth, (ndc.y + 1) * 0.5f * kHeight, 0};
    }
};

// Shared edges count as inside, so a rectangle contains itself.
bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
// The left and lower edges belong to the rectangle, the right and upper ones do not.
bool Contains(const PixelRect& r, Vector3 p) {
    return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.width) && p.y >= static_cast<float>(r.y) &&
           p.y < static_cast<float>(r.y + r.height);
}

const PixelRect kWhole{0, 0, kWidth, kHeight};

// Runs one frame in the order FrameDamage needs: Begin, the view, the canvases, then the rectangle
// is read before End closes the frame. Each call is compared with the previous one on the same
// `damage`, so a test makes a first call for the baseline. `kept` says whether the last picture
// still exists to be drawn over. The view is given the same size as the frame.
PixelRect Frame(FrameDamage& damage, const Yard& yard, const std::vector<CanvasDrawGroup>& screen = {}, bool kept = true,
                int width = kWidth, int height = kHeight) {
    damage.Begin(width, height, width, height, kept);
    damage.AddView(yard.look, yard.list, {});
    damage.AddScreenCanvases(screen);
    const PixelRect rect = damage.FrameRect();
    damage.End();
    return rect;
}

TEST(FrameDamage, TheFirstFrameIsWholeAndAnUnchangedOneIsEmpty) {
    FrameDamage damage;
    Yard yard;
    EXPECT_EQ(Frame(damage, yard), kWhole);
    EXPECT_TRUE(Frame(damage, yard).empty());
    // A third frame shows that an empty frame is remembered too and serves as the next baseline.
    EXPECT_TRUE(Frame(damage, yard).empty());
}

TEST(FrameDamage, AMovedMeshDamagesWhereItWasWhereItIsAndWhereItsShadowFalls) {
    for (int shadowMode : {0, 1}) {
        SCOPED_TRACE(shadowMode);
        FrameDamage damage;
        Yard yard;
        yard.look.shadowMode = shadowMode;
        Frame(damage, yard);
        yard.Move(0, {-3, 0.5f, 1});
        const PixelRect rect = Frame(damage, yard);
        EXPECT_TRUE(Contains(rect, yard.Where({-3, 0.5f, 0}))) << "where it was";
        EXPECT_TRUE(Contains(rect, yard.Where({-3, 0.5f, 1}))) << "where it is";
        EXPECT_FALSE(Contains(rect, yard.Where({3, 0.5f, 0}))) << "not the cube that stood";
        // A bound on the size, since the whole picture would also pass the two checks for the old
        // and new place.
        EXPECT_LT(rect.area(), kWhole.area() / 4);
        // Where the sun's ray through the moved cube's top meets the ground (y = 0).
        const Vector3 top{-3, 1, 1};
        // Dividing by the sun's downward share gives the length of ray that drops from the top to
        // the ground. Here the ray covers (0.35, -1, 0.45), so the top at (-3, 1, 1) lands at
        // (-2.65, 0, 1.45).
        const Vector3 shadow = top + yard.look.sunTravel * (top.y / -yard.look.sunTravel.y);
        if (shadowMode) {
            EXPECT_TRUE(Contains(rect, yard.OnScreen(shadow))) << "its shadow on the ground";
        }
    }
}

TEST(FrameDamage, ACasterOutOfViewDamagesOnlyWhereItsShadowCanReach) {
    FrameDamage damage;
    Yard yard;
    DrawItem far;
    // Just an address that differs from those of the three cubes.
    far.source = &damage;
    far.mesh = &PrimitiveMesh(PrimitiveType::Box);
    far.model = Matrix4::TRS({0, 0.5f, -40}, Quaternion(), Vector3::one());
    yard.list.shadowCasters.push_back(far);  // behind the camera: culled, but casting
    Frame(damage, yard);
    // The caster does change here, so an empty result means that its movement was weighed by where
    // its shadow can be seen.
    yard.list.shadowCasters.back().model = Matrix4::TRS({0, 0.5f, -41}, Quaternion(), Vector3::one());
    EXPECT_TRUE(Frame(damage, yard).empty()) << "it and its shadow are behind the camera";
    // The box is in no drawing list, so only its shadow can damage the picture. The sun carries
    // the shadow of its top edge 0.45 further along z, from -7.5 to -7.05 on the ground.
    yard.list.shadowCasters.back().model = Matrix4::TRS({0, 0.5f, -8}, Quaternion(), Vector3::one());
    const PixelRect rect = Frame(damage, yard);
    EXPECT_FALSE(rect.empty()) << "now it stands just behind the camera: its shadow reaches into view";
    EXPECT_NE(rect, kWhole);
}

TEST(FrameDamage, AChangeOfViewSizeOrKeptPictureDamagesAll) {
    struct Case {
        const char* what;
        void (*change)(Yard&);
        bool kept;
        int width;
    };
    // Each case changes one thing. Where the function is empty, the change is the lost picture or
    // the new width. In the last case the cubes keep their place and look, and only their order
    // differs.
    const Case cases[] = {
        {"the camera turns", [](Yard& y) { y.look.viewProjection = y.look.viewProjection * Matrix4::TRS({0.1f, 0, 0}, Quaternion(), Vector3::one()); }, true, kWidth},
        {"the sun dims", [](Yard& y) { y.look.sunLight.r *= 0.5f; }, true, kWidth},
        {"the shadow map moves", [](Yard& y) { y.look.shadowMatrix.m[12] += 0.01f; }, true, kWidth},
        {"the picture was lost", [](Yard&) {}, false, kWidth},
        {"the window is resized", [](Yard&) {}, true, kWidth - 10},
        {"two standing cubes swap places in the order", [](Yard& y) { std::swap(y.list.opaque[0], y.list.opaque[1]); }, true, kWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh objects for each case, since a change stays in the yard and in the remembered
        // frame.
        FrameDamage damage;
        Yard yard;
        Frame(damage, yard);
        c.change(yard);
        // The expected rectangle has the new width: after the resize it is 530 pixels wide, not
        // 540.
        EXPECT_EQ(Frame(damage, yard, {}, c.kept, c.width), (PixelRect{0, 0, c.width, kHeight}));
    }
}

TEST(FrameDamage, MeshesThatComeGoOrChangeLookDamageTheirPlace) {
    struct Case {
        const char* what;
        void (*change)(Yard&);
    };
    // All of these touch the first cube, at (-3, 0.5, 0), and only in the opaque list, so its
    // shadow stays as it was. The other two keep their order, which would otherwise damage the
    // whole picture. The last case gives two items with one source, so a source need not be unique
    // in the list.
    const Case cases[] = {
        {"a cube goes", [](Yard& y) { y.list.opaque.erase(y.list.opaque.begin()); }},
        {"a cube turns red", [](Yard& y) { y.list.opaque[0].color = {1, 0, 0, 1}; }},
        {"a cube is drawn finer", [](Yard& y) { y.list.opaque[0].mesh = &PrimitiveMesh(PrimitiveType::Sphere); }},
        {"a cube is drawn twice (a second material)", [](Yard& y) { y.list.opaque.insert(y.list.opaque.begin() + 1, y.list.opaque[0]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        Yard yard;
        Frame(damage, yard);
        c.change(yard);
        const PixelRect rect = Frame(damage, yard);
        EXPECT_TRUE(Contains(rect, yard.Where({-3, 0.5f, 0})));
        EXPECT_FALSE(Contains(rect, yard.Where({0, 0.5f, 4})));
    }
}

TEST(FrameDamage, ACanvasShapeThatChangesDamagesItsRectangleAlone) {
    // The items hold plain pointers to its nodes, so the scene has to outlive the frames below.
    Scene scene("Hud");
    Node* label = scene.CreateNode("Label");
    Node* badge = scene.CreateNode("Badge");
    CanvasDrawGroup group;
    group.screenSpace = true;
    CanvasDrawItem text;
    text.node = label;
    text.texture = CanvasTexture::Font;
    text.glyphs = {GlyphQuad{10, 900, 30, 940, 0, 0, 0.1f, 0.1f}};
    CanvasDrawItem disc;
    disc.node = badge;
    disc.texture = CanvasTexture::Circle;
    disc.fan = {{400, 100}, {500, 100}, {500, 200}, {400, 200}};
    group.items = {text, disc};
    FrameDamage damage;
    Yard yard;
    Frame(damage, yard, {group});
    EXPECT_TRUE(Frame(damage, yard, {group}).empty());

    // Covers x from 30 to 50, right beside the first letter's 10 to 30, so the point (45, 920)
    // lies in the new letter alone.
    group.items[0].glyphs.push_back(GlyphQuad{30, 900, 50, 940, 0.1f, 0, 0.2f, 0.1f});  // one more letter
    const PixelRect rect = Frame(damage, yard, {group});
    EXPECT_TRUE(Contains(rect, Vector3(45, 920, 0))) << "the new letter";
    EXPECT_FALSE(Contains(rect, Vector3(450, 150, 0))) << "the badge did not change";

    // The fan's points stay the same and only the node moves, so the node's place must count as
    // well. The disc goes from y 100..200 to 80..180.
    badge->SetPosition({0, -20, 0});
    const PixelRect moved = Frame(damage, yard, {group});
    // One point for each place: y = 190 lies only in the old one and y = 85 only in the new one.
    EXPECT_TRUE(Contains(moved, Vector3(450, 190, 0)) && Contains(moved, Vector3(450, 85, 0))) << "where it was and is";
}

TEST(FrameDamage, AViewDrawnSmallerIsRedrawnAroundWhatTheStretchReads) {
    FrameDamage damage;
    Yard yard;
    // Like Frame above, but the view has half the frame's size each way. It returns the damage in
    // the frame's pixels and then in the view's, both read before End.
    auto frame = [&] {
        damage.Begin(kWidth, kHeight, kWidth / 2, kHeight / 2, true);
        damage.AddView(yard.look, yard.list, {});
        damage.AddScreenCanvases({});
        const std::pair<PixelRect, PixelRect> parts{damage.FrameRect(), damage.ViewRect()};
        damage.End();
        return parts;
    };
    frame();
    yard.Move(0, {-3, 0.5f, 1});
    const auto [framePart, viewPart] = frame();
    // The box of the moved cube, 0.5 each way around (-3, 0.5, 1). Where() cannot serve here
    // because it measures in full-size pixels.
    const PixelRect inView = PixelsOf([] {
        WorldBounds b;
        b.Add({-3.5f, 0, 0.5f});
        b.Add({-2.5f, 1, 1.5f});
        return b;
    }(), yard.look.viewProjection, kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Contains(viewPart, inView)) << "the view's pixels of the moved cube";
    // One view pixel covers two frame pixels each way, so position and size both double.
    const PixelRect doubled{inView.x * 2, inView.y * 2, inView.width * 2, inView.height * 2};
    EXPECT_TRUE(Contains(framePart, doubled)) << "and the frame's pixels they stretch over";
    EXPECT_LT(framePart.area(), kWhole.area() / 4);
}

}  // namespace
}  // namespace hm
