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

AudioContext::AudioContext() {
    open();
}

void AudioContext::open() {
    m_device.reset(alcOpenDevice(nullptr));
    if (!m_device) {
        return;
    }
    // Enough mono sources for the game's cap of effect copies playing at once.
    const ALCint attributes[] = {ALC_MONO_SOURCES, minimumMonoSources, 0};
    m_context.reset(alcCreateContext(m_device.get(), attributes));
    if (m_context && alcMakeContextCurrent(m_context.get()) != ALC_TRUE) {
        m_context.reset();
    }
    if (!m_context) {
        m_device.reset();
    }
}

AudioContext::~AudioContext() {
    close();
}

// The context goes before the device it was made on.
void AudioContext::close() {
    m_context.reset();
    m_device.reset();
}

void AudioContext::reopen() {
    close();
    open();
}

} // namespace platform::audio
