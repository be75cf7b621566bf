#pragma once
// The sound device on OpenAL: a buffer is one source on an AL buffer that every copy of the same
// sound shares. A copy that gets no source (all are busy) plays nothing and reports not playing.

#include "platform/audio/SoundDevice.h"

namespace platform::audio {

class OpenAlSoundDevice : public SoundDevice {
public:
    OpenAlSoundDevice();

    int setCooperativeLevel(int level) override;
    int createPrimaryBuffer() override;
    int setPrimaryFormat(const WaveFormat& format) override;
    int createBuffer(const WaveFormat& format, std::size_t bytes,
                     std::unique_ptr<SoundBuffer>& buffer) override;

    int cooperativeLevel() const { return m_level; }
    const WaveFormat& primaryFormat() const { return m_primaryFormat; }

private:
    bool m_available {false};
    int m_level {0};
    WaveFormat m_primaryFormat;
};

} // namespace platform::audio
