// A guard's view cone in a real window: caught by the guard that found its dead teammate, the
// player stands in that guard's searching cone, which the window draws see-through and red
// over the ground between them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/assets/json_fields.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"

namespace hm {
namespace {

constexpr int kWidth = 540, kHeight = 960;

std::string TempFile(const std::string& name) { return ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name; }

// The dumped node at `path` in a tree of dumped nodes.
const Json* NodeIn(const Json& nodes, const std::string& path) {
    for (const Json& n : nodes) {
        if (n.value("path", "") == path) return &n;
        if (const Json* found = NodeIn(n["children"], path)) return found;
    }
    return nullptr;
}

const Json* NodeAt(const Json& dump, const std::string& path) { return NodeIn(dump["nodes"], path); }

const Json* ComponentOf(const Json& node, const std::string& type) {
    for (const Json& c : node["components"])
        if (c.value("component", "") == type) return &c;
    return nullptr;
}

Vector3 ToVector(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

TEST(ViewConeWindow, TheSearchingGuardsConeIsDrawnRedOverTheGroundUpToTheCaughtPlayer) {
    const std::string shot = TempFile("cone.png"), dump = TempFile("cone_dump.json");
    const std::string command = std::string(HARROWMARK_BINARY) +
                                " --scene-file scenes/sandbox.json --frames 470 --size 540x960 --input " +
                                HARROWMARK_TEST_DIR + "/e2e/fixtures/caught_sandbox.json --screenshot " + shot +
                                " --dump " + dump + " --profile " + TempFile("cone.sqlite") + " > " +
                                TempFile("cone.out") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    const Json state = Json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    const Json* cameraNode = NodeAt(state, "Main Camera");
    const Json* eyeNode = NodeAt(state, "Guards/PatrolGuard/ViewCone/Eye");
    const Json* player = NodeAt(state, "Rio");
    ASSERT_TRUE(cameraNode && eyeNode && player);
    const Json* guard = ComponentOf(*NodeAt(state, "Guards/PatrolGuard"), "EnemyController");
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(guard->value("state", -1), 4) << "catching the player";

    Scene scratch;
    Node* eye = scratch.CreateNode("Eye");
    eye->SetPosition(ToVector((*cameraNode)["worldPosition"]));
    eye->SetRotation(Quaternion::Euler(ToVector((*cameraNode)["worldEulerAngles"])));
    auto* camera = eye->AddComponent<Camera>();
    const Json* cameraFields = ComponentOf(*cameraNode, "Camera");
    camera->fieldOfView = (*cameraFields)["fieldOfView"].get<float>();
    camera->nearClipPlane = (*cameraFields)["nearClipPlane"].get<float>();
    Screen::SetSize(kWidth, kHeight);

    const Image picture = ReadImageFile(shot);
    ASSERT_EQ(picture.width, kWidth);
    auto averageAround = [&](Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const int cx = static_cast<int>(screen.x), cy = kHeight - 1 - static_cast<int>(screen.y);
        Color sum{0, 0, 0, 0};
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const Color c = picture.PixelAt(std::clamp(cx + dx, 0, kWidth - 1), std::clamp(cy + dy, 0, kHeight - 1));
                sum = {sum.r + c.r / 49, sum.g + c.g / 49, sum.b + c.b / 49, 1};
            }
        return sum;
    };
    const Vector3 from = ToVector((*eyeNode)["worldPosition"]);
    const Vector3 to = ToVector((*player)["worldPosition"]);
    // Between the guard and the player, on the cone's plane: red over the olive ground.
    const Color inCone = averageAround(Vector3::Lerp(from, to, 0.6f) + Vector3{0, 0, 0});
    EXPECT_GT(inCone.r, inCone.g + 0.08f) << inCone.r << " " << inCone.g << " " << inCone.b;
    // Far to the left of the player, outside every cone and above the shot selector low on the
    // left: the ground as it is.
    const Color ground = averageAround(to + Vector3{-3.5f, -0.0f, 0.0f});
    EXPECT_LT(ground.r, ground.g) << ground.r << " " << ground.g << " " << ground.b;
}

}  // namespace
}  // namespace hm
