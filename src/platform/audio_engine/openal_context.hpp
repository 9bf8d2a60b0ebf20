// An OpenAL device with its context, closed together. Internal to the OpenAL backends.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace hm {

struct OpenAlContext {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    OpenAlContext() = default;
    OpenAlContext(const OpenAlContext&) = delete;
    OpenAlContext& operator=(const OpenAlContext&) = delete;
    ~OpenAlContext() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // OpenAL has one current context per process; a test may hold a loopback beside the
    // game's backend, so every call makes its own context current first.
    void MakeCurrent() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
};

}  // namespace hm
