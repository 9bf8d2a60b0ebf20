/*
 * Plays clips through OpenAL, with one source behind each voice index. OpenDevice opens the device
 * and context, then CreateVoices fills the voice list, whose size is fixed from then on. Start
 * gets a 16-bit buffer for the clip from BufferFor, which caches one per clip id, and attaches it
 * to the voice's source. Whether a voice plays is not recorded here but read back from OpenAL by
 * State. Public calls make this backend's context current before touching a source, and the
 * private helpers rely on that.
 */
#include "platform/audio_engine/openal_backend.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio_engine/openal_context.hpp"

namespace hm {

OpenAlBackend::OpenAlBackend(std::unique_ptr<OpenAlContext> context, const char* name)
    : context_(std::move(context)), name_(name) {}

// The sources go first because OpenAL refuses to delete a buffer that is still attached to one.
// The context is a member, so it closes only after this body has run.
OpenAlBackend::~OpenAlBackend() {
    context_->MakeCurrent();
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [id, uploaded] : buffers_) alDeleteBuffers(1, &uploaded.buffer);
}

// On each failure the owning pointers close whatever was already opened, so a refused context also
// closes the device.
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string& error) {
    auto context = std::make_unique<OpenAlContext>();
    context->device = alcOpenDevice(nullptr);
    if (!context->device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    context->context = alcCreateContext(context->device, nullptr);
    if (!context->context) {
        error = "the sound device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(std::move(context), "openal"));
    if (!backend->CreateVoices(error)) return nullptr;
    return backend;
}

bool OpenAlBackend::CreateVoices(std::string& error) {
    context_->MakeCurrent();
    alDistanceModel(AL_NONE);
    // OpenAL keeps the first error until it is read, so an old one is cleared here; otherwise the
    // loop would take it for a failed source.
    alGetError();
    for (int i = 0; i < kVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device has fewer sources: use those
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        voices_.push_back({source, nullptr});
    }
    // Fewer sources than asked for is no error: if 20 of the 32 are made, VoiceCount() is 20.
    if (voices_.empty()) {
        error = "the sound device gave no sources";
        return false;
    }
    return true;
}

// Null for an index out of range, which the callers turn into a no-op or a resting value.
const OpenAlBackend::Voice* OpenAlBackend::At(int voice) const {
    return voice >= 0 && voice < VoiceCount() ? &voices_[static_cast<std::size_t>(voice)] : nullptr;
}

void OpenAlBackend::ForgetExpiredBuffers() {
    // A clip no voice holds any more is detached everywhere (Start replaces the attachment
    // together with the handle), so its buffer may go.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the cached buffer or uploads the clip; 0 means failure, as OpenAL gives no real buffer
// that name. Expired buffers are swept only on a cache miss, so they may linger until another clip
// is uploaded.
unsigned OpenAlBackend::BufferFor(const ClipHandle& clip) {
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    ForgetExpiredBuffers();
    std::vector<ALshort> pcm(clip->frameCount());
    // Clamping first keeps loud samples from overflowing 16 bits: 2.0 becomes 32767, -1.0 becomes
    // -32767 and 0.5 becomes 16384.
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                   [](float s) { return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL copies the data, so `pcm` may go when this returns.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The entry holds the clip weakly, so the cache alone does not keep it alive.
    buffers_[clip->id()] = {clip, buffer};
    return buffer;
}

void OpenAlBackend::Start(int voice, const VoiceStart& start) {
    if (!At(voice)) return;
    context_->MakeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    alSourceStop(v.source);
    // Detach before dropping the handle: the old clip may expire with it, and BufferFor may then
    // delete its buffer, which must not be attached any more.
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip = nullptr;
    if (!start.clip || start.clip->frameCount() == 0) return;
    const ALuint buffer = BufferFor(start.clip);
    if (buffer == 0) return;
    v.clip = start.clip;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v.source, AL_GAIN, start.gain);
    alSourcef(v.source, AL_PITCH, start.pitch);
    alSourcei(v.source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v.source);
}

// The buffer and the clip handle stay attached until the next Start or the destructor.
void OpenAlBackend::Stop(int voice) {
    if (const Voice* v = At(voice)) {
        context_->MakeCurrent();
        alSourceStop(v->source);
    }
}

void OpenAlBackend::SetPaused(int voice, bool paused) {
    const Voice* v = At(voice);
    if (!v) return;
    const VoiceState state = State(voice);  // makes this backend's context current
    // The state checks matter: alSourcePlay would restart a playing source from the beginning and
    // set a stopped one going.
    if (paused && state == VoiceState::Playing) alSourcePause(v->source);
    if (!paused && state == VoiceState::Paused) alSourcePlay(v->source);  // resumes where it paused
}

void OpenAlBackend::SetGain(int voice, float gain) {
    if (const Voice* v = At(voice)) {
        context_->MakeCurrent();
        alSourcef(v->source, AL_GAIN, gain);
    }
}

void OpenAlBackend::SetPitch(int voice, float pitch) {
    if (const Voice* v = At(voice)) {
        context_->MakeCurrent();
        alSourcef(v->source, AL_PITCH, pitch);
    }
}

void OpenAlBackend::SetLoop(int voice, bool loop) {
    if (const Voice* v = At(voice)) {
        context_->MakeCurrent();
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

VoiceState OpenAlBackend::State(int voice) const {
    const Voice* v = At(voice);
    if (!v) return VoiceState::Stopped;
    context_->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // A source that has never played reports AL_INITIAL, which also counts as stopped.
    return VoiceState::Stopped;
}

double OpenAlBackend::Position(int voice) const {
    const Voice* v = At(voice);
    if (!v) return 0;
    context_->MakeCurrent();
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace hm
