// Field lists: JSON round trips, asset copies and template clones.
#include <gtest/gtest.h>

#include "platform/app/scene_dump.hpp"
#include "platform/assets/asset.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/type_registry.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::Probe;
using test::RecordHolder;

// The defaults let the tests tell a read that replaces a value from one that leaves it alone. The
// names passed in Fields are the keys of the JSON texts below.
class TuningAsset : public Asset {
    HM_ASSET(TuningAsset)
public:
    float speed = 2;
    std::vector<int> steps{1, 2};
    std::string label = "base";
    void Fields(FieldVisitor& f) override {
        f("speed", speed);
        f("steps", steps);
        f("label", label);
    }
};
HM_REGISTER_ASSET(TuningAsset)

TEST(FieldList, EveryKindOfFieldSurvivesAJsonRoundTrip) {
    RecordHolder original;
    // The fractions here and in the tint are sums of powers of two, which a float holds exactly,
    // so the checks below can ask for equality.
    original.route = {{{1, 2, 3}, 0.5f}, {{-4, 0, 8.25f}, 2}};
    original.mode = test::ProbeMode::Busy;
    original.tint = {0.25f, 0.5f, 0.75f, 0.125f};
    original.facing = Quaternion::Euler(10, 20, 30);
    original.flag = true;
    // Sets bits 0, 10 and 31. The value, 2147484673, is past the largest signed 32-bit integer, so
    // a mask handled as signed would show up here.
    original.mask = 0x80000401u;
    Json j = WriteFields(MakeValueRef(original), EncodeReference);

    RecordHolder copy;
    ReadContext ctx;
    ctx.file = "roundtrip";
    ReadFields(j, MakeValueRef(copy), ctx, "");
    ASSERT_TRUE(ctx.ok()) << ctx.error;
    ASSERT_EQ(copy.route.size(), 2u);
    EXPECT_EQ(copy.route[1].position, (Vector3{-4, 0, 8.25f}));
    EXPECT_EQ(copy.route[1].wait, 2);
    EXPECT_EQ(copy.mode, test::ProbeMode::Busy);
    EXPECT_EQ(copy.tint, original.tint);
    // Compared as an angle with a tolerance, so rounding in the written rotation does not fail the
    // test.
    EXPECT_NEAR(Quaternion::Angle(copy.facing, original.facing), 0, 1e-3);
    EXPECT_TRUE(copy.flag);
    EXPECT_EQ(copy.mask, original.mask);
    // Writing the copy again also covers what has no check of its own, such as route[0]: a value
    // that was written but not read back would differ here.
    EXPECT_EQ(WriteFields(MakeValueRef(copy), EncodeReference), j);
}

TEST(FieldList, AWholeNumberWrittenAsAHugeFloatIsRefusedAsAnInteger) {
    // 1e30 and -1e300 are beyond 64-bit integers too, but 3e9 is only past 2147483647, so a check
    // against 64 bits alone would let it through.
    for (const char* text : {R"({"steps": [1e30]})", R"({"steps": [-1e300]})", R"({"steps": [3e9]})"}) {
        TuningAsset tuning;
        ReadContext ctx;
        ctx.file = "tuning.json";
        ReadFields(Json::parse(text), MakeValueRef(tuning), ctx, "");
        EXPECT_FALSE(ctx.ok()) << text;
        EXPECT_NE(ctx.error.find("expected a 32-bit integer"), std::string::npos) << ctx.error;
    }
    TuningAsset tuning;
    ReadContext ctx;
    // 4.0 is written as a float but is whole and in range, so it is accepted. The list read
    // replaces the default {1, 2} and is not appended to it.
    ReadFields(Json::parse(R"({"steps": [4.0]})"), MakeValueRef(tuning), ctx, "");
    ASSERT_TRUE(ctx.ok()) << ctx.error;
    EXPECT_EQ(tuning.steps, std::vector<int>{4});
}

TEST(FieldList, ANumberBeyondAFloatIsRefusedForAFloatField) {
    TuningAsset tuning;
    ReadContext ctx;
    ctx.file = "tuning.json";
    // 1e300 is finite as a double but far above the largest float, about 3.4e38. The refusal must
    // also leave the default speed of 2 in place.
    ReadFields(Json::parse(R"({"speed": 1e300})"), MakeValueRef(tuning), ctx, "");
    EXPECT_FALSE(ctx.ok());
    EXPECT_NE(ctx.error.find("expected a number"), std::string::npos) << ctx.error;
    EXPECT_EQ(tuning.speed, 2);
}

TEST(FieldList, ASettingsAssetCopyIsIndependent) {
    TuningAsset shared;
    shared.speed = 7;
    shared.steps = {4, 5, 6};
    shared.SetAssetPath("settings/tuning.json");
    std::unique_ptr<TuningAsset> copy = CloneAs(shared);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->speed, 7);
    EXPECT_EQ(copy->steps, (std::vector<int>{4, 5, 6}));
    // Changes a plain value and a list, since a copy that shared the list's storage would pass the
    // first check and fail the second.
    copy->speed = 1;
    copy->steps.push_back(9);
    EXPECT_EQ(shared.speed, 7);
    EXPECT_EQ(shared.steps.size(), 3u);
}

TEST(FieldList, ACloneKeepsOutsideReferencesAndRedirectsInsideOnes) {
    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Outside"},
      {"name": "Template", "components": [{"component": "Probe", "label": "root", "target": "Template/Muzzle",
                                           "peer": "Template/Muzzle", "points": [[1,2,3]]}],
       "children": [{"name": "Muzzle", "components": [{"component": "Probe", "label": "muzzle", "target": "Outside"}]}]}
    ]})", "clone.json");
    ASSERT_TRUE(r.scene) << r.error;
    Scene& scene = *r.scene;
    // Looked up before the clone exists, so this is certain to be the original.
    Node* templ = scene.Find("Template");
    Node* clone = Instantiate(*templ, scene);
    ASSERT_NE(clone, templ);
    Probe* root = clone->GetComponent<Probe>();
    Node* muzzle = clone->FindChild("Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(root->target.Get(), muzzle) << "a reference inside the clone points at the clone";
    EXPECT_EQ(root->peer.Get(), muzzle->GetComponent<Probe>());
    EXPECT_EQ(muzzle->GetComponent<Probe>()->target.Get(), scene.Find("Outside")) << "outside references stay";
    EXPECT_EQ(root->points, (std::vector<Vector3>{{1, 2, 3}}));
    root->points.clear();
    EXPECT_EQ(templ->GetComponent<Probe>()->points.size(), 1u);
}

}  // namespace
}  // namespace hm
