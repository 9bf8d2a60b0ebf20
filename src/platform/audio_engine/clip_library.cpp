/*
 * Keeps one process-wide map from name to clip, filled by Find on first request or by Add.
 * Preparing the built-in clips takes two steps, entering the handle and asking it for its samples,
 * and the second may run on one worker thread. The map has no lock, so its callers must stay on
 * one thread.
 */
#include "platform/audio_engine/clip_library.hpp"

#include <map>
#include <thread>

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
    // A name without a recipe is not stored, so asking for it again searches the recipes again.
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

namespace {
std::thread& Synthesizer() {
    static std::thread worker;
    return worker;
}
}  // namespace

void ClipLibrary::SynthesizeAllInBackground() {
    // Joining first matters: assigning over a std::thread that is still joinable terminates the
    // program.
    FinishSynthesis();
    // The library is entered here, on the main thread; the worker only reads its own handles.
    std::vector<ClipHandle> clips;
    for (std::string_view name : SynthesizedClipNames())
        if (ClipHandle clip = Find(name)) clips.push_back(std::move(clip));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads: each clip is made when it is first played.
#else
    Synthesizer() = std::thread([clips = std::move(clips)] {
        for (const ClipHandle& clip : clips) clip->samples();
    });
#endif
}

void ClipLibrary::FinishSynthesis() {
    // The thread is not joinable before its first start or after a join, so repeated calls do
    // nothing.
    if (Synthesizer().joinable()) Synthesizer().join();
}

}  // namespace hm
