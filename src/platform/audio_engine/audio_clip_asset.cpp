/*
 * Registers the clip asset type and resolves its name through ClipLibrary, both when validating
 * and on each clip() call.
 */
#include "platform/audio_engine/audio_clip_asset.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/audio_engine/clip_library.hpp"

namespace hm {

HM_REGISTER_ASSET(AudioClipAsset)

std::optional<AssetProblem> AudioClipAsset::Validate() {
    if (ClipLibrary::Has(name)) return std::nullopt;
    return AssetProblem{"name", "no audio clip named \"" + name + "\""};
}

ClipHandle AudioClipAsset::clip() const { return ClipLibrary::Find(name); }

// Validate is not run here, so an unknown name shows only as a null clip().
std::unique_ptr<AudioClipAsset> AudioClipAsset::Named(std::string clipName) {
    auto asset = std::make_unique<AudioClipAsset>();
    asset->name = std::move(clipName);
    return asset;
}

}  // namespace hm
