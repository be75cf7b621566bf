#include "platform/audio/AudioContext.h"

namespace platform::audio {

void AudioContext::ContextDestroyer::operator()(ALCcontext* context) const {
    if (alcGetCurrentContext() == context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context);
}

AudioContext& AudioContext::shared() {
    static AudioContext context;
    return context;
}

AudioContext::AudioContext() : m_device(alcOpenDevice(nullptr)) {
    if (!m_device) {
        return;
    }
    m_context.reset(alcCreateContext(m_device.get(), nullptr));
    if (m_context && alcMakeContextCurrent(m_context.get()) != ALC_TRUE) {
        m_context.reset();
    }
    if (!m_context) {
        m_device.reset();
    }
}

// The context goes before the device it was made on.
AudioContext::~AudioContext() {
    m_context.reset();
    m_device.reset();
}

} // namespace platform::audio
