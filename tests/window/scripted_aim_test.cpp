// A scripted aim in the sandbox, in a real window: the preview line the player draws shows
// on screen exactly where the camera projects the preview's points.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"

namespace hm {
namespace {

// Must match the `--size` given to the run: the row flip, the on-screen limits and the projection
// all count in these pixels.
constexpr int kWidth = 540, kHeight = 960;

// The process id in the name keeps test processes running at the same time from overwriting each
// other's files.
std::string TempFile(const std::string& name) { return ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name; }

// The first component of a type in a dumped node tree, and its node.
const Json* FindComponentIn(const Json& n, const std::string& type, const Json** node) {
    // The node's own components come before its children, depth first. `*node` is written only on
    // a match, and both pointers point into the dump, so the parsed dump must outlive them.
    for (const Json& c : n["components"])
        if (c["component"] == type) {
            *node = &n;
            return &c;
        }
    for (const Json& child : n["children"])
        if (const Json* found = FindComponentIn(child, type, node)) return found;
    return nullptr;
}

const Json* FindComponent(const Json& dump, const std::string& type, const Json** node) {
    for (const Json& n : dump["nodes"])
        if (const Json* found = FindComponentIn(n, type, node)) return found;
    return nullptr;
}

Vector3 ToVector(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

TEST(ScriptedAim, ThePreviewLineIsSeenWhereTheCameraProjectsItsPoints) {
    const std::string script = TempFile("aim.json"), shot = TempFile("aim.png"), dump = TempFile("aim_dump.json");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run reads it. It has no event after the drag at frame 30, so the press is never lifted
    // before the run ends at frame 60.
    std::ofstream(script) << R"([{"frame": 20, "type": "down", "x": 270, "y": 300},
        {"frame": 22, "type": "drag", "x": 285, "y": 360}, {"frame": 26, "type": "drag", "x": 300, "y": 420},
        {"frame": 30, "type": "drag", "x": 318, "y": 440}])";
    const std::string command = std::string(HARROWMARK_BINARY) +
                                " --scene-file scenes/sandbox.json --frames 60 --size 540x960 --input " + script +
                                " --screenshot " + shot + " --dump " + dump + " --profile " + TempFile("aim.sqlite") +
                                " > " + TempFile("aim.out") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(dump);
    // With exceptions off, a broken dump comes back as a discarded value, which the next check
    // catches.
    Json state = Json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    const Json* cameraNode = nullptr;
    const Json* lineNode = nullptr;
    const Json* cameraFields = FindComponent(state, "Camera", &cameraNode);
    const Json* line = FindComponent(state, "LineRenderer", &lineNode);
    ASSERT_TRUE(cameraFields && line);
    const Json& points = (*line)["positions"];
    ASSERT_GE(points.size(), 2u) << "the aim draws a preview";

    // The camera as the run left it, to project the preview's points.
    Scene scratch;
    Node* eye = scratch.CreateNode("Eye");
    eye->SetPosition(ToVector((*cameraNode)["worldPosition"]));
    eye->SetRotation(Quaternion::Euler(ToVector((*cameraNode)["worldEulerAngles"])));
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = (*cameraFields)["fieldOfView"].get<float>();
    camera->nearClipPlane = (*cameraFields)["nearClipPlane"].get<float>();
    // The game ran in another process, so this process has to be given the screen size before
    // projecting.
    Screen::SetSize(kWidth, kHeight);

    Image picture = ReadImageFile(shot);
    ASSERT_EQ(picture.width, kWidth);
    auto whitishNear = [&](Vector3 screen) {
        // Screen points count y from the bottom and image rows from the top: y = 300 is row 960 -
        // 1 - 300 = 659.
        const int cx = static_cast<int>(screen.x), cy = kHeight - 1 - static_cast<int>(screen.y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Color c = picture.PixelAt(cx + dx, cy + dy);
                // The smallest channel must be bright, so a strongly coloured pixel such as pure
                // yellow, with blue at 0, doesn't count.
                if (std::min({c.r, c.g, c.b}) > 0.75f) return true;
            }
        return false;
    };
    // The line fades along its length; look where it is still mostly opaque.
    const float period = line->value("dashLength", 0.0f) + line->value("gapLength", 0.0f);
    std::vector<Vector3> path;
    for (const Json& p : points) path.push_back(ToVector(p));
    float length = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) length += Vector3::Distance(path[i], path[i + 1]);
    int checked = 0;
    float before = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const float segment = Vector3::Distance(path[i], path[i + 1]);
        for (float t : {0.2f, 0.5f, 0.8f}) {
            // The share is of the whole path, not of this segment. With segments of 4 and 6, the
            // second is sampled at t = 0.2, (4 + 1.2) / 10 = 0.52, but skipped at 0.5, where it is
            // 0.7.
            if ((before + segment * t) / length > 0.6f) continue;
            Vector3 screen = camera->WorldToScreenPoint(Vector3::Lerp(path[i], path[i + 1], t));
            // Points behind the camera or within 3 pixels of the edge are skipped, not failed.
            if (screen.z <= 0 || screen.x < 3 || screen.y < 3 || screen.x > kWidth - 3 || screen.y > kHeight - 3) continue;
            // A dashed line: somewhere within one dash and gap from here along the path.
            bool seen = false;
            for (float step = 0; step <= period && !seen; step += period / 8) {
                // `step` is a world length, so dividing by the segment's length turns it into a
                // share of the segment. The cap keeps the search on this segment: at t = 0.8, a
                // step of 0.5 on a length of 2 gives 1.05, held at 1.
                const float along = std::min(1.0f, t + step / segment);
                const Vector3 near = camera->WorldToScreenPoint(Vector3::Lerp(path[i], path[i + 1], along));
                seen = near.z > 0 && whitishNear(near);
            }
            EXPECT_TRUE(seen) << "segment " << i << " at " << t << ": (" << screen.x << ", " << screen.y << ")";
            ++checked;
        }
        before += segment;
    }
    // Without this, a path whose samples were all skipped would pass with nothing looked at.
    EXPECT_GE(checked, 2) << "part of the preview is on screen";
    // Beside the line, off its path: the ground, not the preview.
    Vector3 start = path[0], end = path[1];
    // The cross product with up is level and at right angles to the first segment, so the probe
    // moves 1.5 units sideways without changing height.
    Vector3 side = Vector3::Cross(end - start, Vector3::up()).normalized();
    Vector3 beside = camera->WorldToScreenPoint(Vector3::Lerp(start, end, 0.5f) + side * 1.5f);
    EXPECT_FALSE(whitishNear(beside));
}

}  // namespace
}  // namespace hm
