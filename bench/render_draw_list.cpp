// The renderer's work on the CPU each frame for a level-sized scene: collecting the draw list
// of 400 mesh renderers, 10 view cones rebuilt every frame, the aim preview and a blood burst
// (goal: well under 1 ms, so the GPU, not the collection, sets the frame time).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_burst.hpp"

namespace hm {
namespace {

struct Level {
    Scene scene{"Bench"};
    Camera* camera = nullptr;
    std::vector<std::shared_ptr<ProceduralMesh>> cones;

    Level() {
        Node* eye = scene.CreateNode("Camera");
        eye->SetPosition({0, 9, -6});
        eye->SetRotation(Quaternion::Euler(48, 0, 0));
        camera = eye->AddComponent<Camera>();
        for (int i = 0; i < 400; ++i) {
            Node* n = scene.CreateNode("Prop" + std::to_string(i));
            n->SetPosition({float(i % 20) - 10, 0.5f, float(i / 20)});
            n->AddComponent<MeshFilter>()->primitive = static_cast<PrimitiveType>(i % 4);
            n->AddComponent<MeshRenderer>();
        }
        for (int i = 0; i < 10; ++i) {
            Node* n = scene.CreateNode("Cone" + std::to_string(i));
            auto mesh = std::make_shared<ProceduralMesh>("View Mesh");
            n->AddComponent<MeshFilter>()->SetMesh(mesh);
            n->AddComponent<MeshRenderer>();
            cones.push_back(mesh);
        }
        auto* line = scene.CreateNode("Preview")->AddComponent<LineRenderer>();
        line->SetPositions({{0, 1, 0}, {3, 1, 8}, {-2, 1, 14}});
        Node* blood = scene.CreateNode("Blood");
        blood->AddComponent<ParticleBurst>()->Play();
    }

    // A fan of 91 rays, as each view cone rebuilds every frame.
    void RebuildCones(float phase) {
        for (auto& mesh : cones) {
            std::vector<Vector3> vertices{{0, 0, 0}};
            std::vector<int> triangles;
            for (int r = 0; r <= 90; ++r) {
                float a = (float(r) - 45 + phase) * kDeg2Rad;
                vertices.push_back({std::sin(a) * 6, 0, std::cos(a) * 6});
                if (r > 0) triangles.insert(triangles.end(), {0, r, r + 1});
            }
            mesh->SetVertices(std::move(vertices));
            mesh->SetTriangles(std::move(triangles));
        }
    }
};

void BM_CollectDrawListOfALevel(benchmark::State& state) {
    Level level;
    float phase = 0;
    for (auto _ : state) {
        level.RebuildCones(phase += 1);
        DrawList list = CollectDrawList({&level.scene}, *level.camera, 960);
        benchmark::DoNotOptimize(list.opaque.data());
    }
}
BENCHMARK(BM_CollectDrawListOfALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();
