#include "platform/audio_engine/clip_library.hpp"

#include <map>

#include "platform/audio_engine/clip_synth.hpp"

namespace hm {
namespace {

std::map<std::string, ClipHandle, std::less<>>& Clips() {
    static std::map<std::string, ClipHandle, std::less<>> clips;
    return clips;
}

}  // namespace

ClipHandle ClipLibrary::Find(std::string_view name) {
    auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    ClipHandle made = SynthesizeClip(name);
    if (made) clips.emplace(std::string(name), made);
    return made;
}

bool ClipLibrary::Has(std::string_view name) {
    if (Clips().count(name) > 0) return true;
    for (std::string_view builtIn : SynthesizedClipNames())
        if (builtIn == name) return true;
    return false;
}

bool ClipLibrary::IsMade(std::string_view name) { return Clips().count(name) > 0; }

void ClipLibrary::Clear() { Clips().clear(); }

void ClipLibrary::Add(ClipHandle clip) {
    if (clip) Clips()[clip->name()] = std::move(clip);
}

void ClipLibrary::SynthesizeAll() {
    for (std::string_view name : SynthesizedClipNames())
        if (ClipHandle clip = Find(name)) clip->samples();
}

}  // namespace hm
