// AudioClipAsset: a sound that scene and settings files can point at. The file names a
// clip of the library ({"asset": "AudioClipAsset", "name": "shot"}), so a component's
// `Ref<AudioClipAsset>` field reads "@audio/shot.json". A name the library does not know
// refuses the file.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset.hpp"
#include "platform/audio_engine/audio_clip.hpp"

namespace hm {

class AudioClipAsset : public Asset {
    HM_ASSET(AudioClipAsset)
public:
    std::string name;  // the clip's name in the ClipLibrary

    void Fields(FieldVisitor& f) override { f("name", name); }
    std::optional<AssetProblem> Validate() override;

    // The clip it names, or null when the library has no such clip.
    ClipHandle clip() const;

    // An asset made in code for a named clip.
    static std::unique_ptr<AudioClipAsset> Named(std::string clipName);
};

}  // namespace hm
