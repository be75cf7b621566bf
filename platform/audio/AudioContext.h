#pragma once
// The one OpenAL device and context of the process, opened on first use. When no device can be
// opened the context stays unavailable and the players built on it stay silent.

#include <AL/alc.h>

#include <memory>

namespace platform::audio {

class AudioContext {
public:
    static constexpr ALCint minimumMonoSources = 1024;

    static AudioContext& shared();

    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;
    ~AudioContext();

    bool available() const { return m_context != nullptr; }

    // Closes the device, which finishes what it has put out (a file writer's file is complete
    // then); available() is false until reopen. Every player must be closed before.
    void close();
    // Closes the device when it is open and opens it anew, as on first use.
    void reopen();

private:
    AudioContext();
    void open();

    struct DeviceCloser {
        void operator()(ALCdevice* device) const { alcCloseDevice(device); }
    };
    struct ContextDestroyer {
        void operator()(ALCcontext* context) const;
    };

    std::unique_ptr<ALCdevice, DeviceCloser> m_device;
    std::unique_ptr<ALCcontext, ContextDestroyer> m_context;
};

} // namespace platform::audio
