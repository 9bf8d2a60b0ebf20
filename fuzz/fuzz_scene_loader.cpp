// Any bytes as a scene, a prefab and a settings asset: each reader refuses or builds, and what
// it builds can be dumped and cloned. References to prefabs and assets resolve against the
// game's own asset folder, so a mutated path reaches the real files (and the folder's limits).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/scene_dump.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/log.hpp"

namespace {

// Keeps the console quiet: a refused file is the expected outcome of most inputs.
hm::LogCapture* gQuiet = nullptr;

void ReadAsEveryKindOfFile(const std::string& text) {
    hm::SceneLoadResult scene = hm::LoadSceneText(text, "fuzz.json");
    if (scene.scene) (void)hm::DumpScene(*scene.scene);

    hm::ReadContext ctx;
    ctx.file = "fuzz.json";
    std::optional<hm::Json> doc = hm::ParseJson(text, ctx.error);
    if (!doc) return;
    if (std::unique_ptr<hm::Node> prefab = hm::BuildPrefab(*doc, ctx)) (void)hm::CloneTree(*prefab);

    hm::ReadContext assetCtx;
    assetCtx.file = "fuzz.json";
    if (std::unique_ptr<hm::Asset> asset = hm::ReadAssetJson(*doc, assetCtx)) (void)asset->Clone();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gQuiet = new hm::LogCapture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAsEveryKindOfFile(std::string(reinterpret_cast<const char*>(data), size));
    // Each input starts from an empty database, so a finding replays on its own.
    hm::AssetDatabase::Clear();
    gQuiet->Clear();
    return 0;
}
