/*
 * Plays effect sounds through OpenAL. createBuffer checks the format and hands out a buffer
 * object, fill finds or makes the AL buffer for the sound's bytes, and the first play takes a
 * source. Buffers filled from the same bytes share one AL buffer through a process-wide map, whose
 * weak references let the last copy free it. Missing hardware or a lack of sources is not reported
 * as an error: the calls return ok and nothing is heard.
 */
#include "platform/audio/OpenAlSoundDevice.h"

#include "platform/audio/AudioContext.h"

#include <AL/al.h>

#include <cmath>
#include <map>
#include <utility>

namespace platform::audio {

namespace {

// One AL buffer per sound's bytes, shared by the buffers of its copies while any is alive.
class SharedAlBuffer {
public:
    // A failure leaves the name at 0, which attachSource takes as nothing to play; no exception or
    // code reports it.
    SharedAlBuffer(ALenum format, const std::uint8_t* data, std::size_t size, ALsizei rate) {
        alGenBuffers(1, &m_name);
        if (alGetError() != AL_NO_ERROR) {
            m_name = 0;
            return;
        }
        alBufferData(m_name, format, data, static_cast<ALsizei>(size), rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &m_name);
            m_name = 0;
        }
    }
    SharedAlBuffer(const SharedAlBuffer&) = delete;
    SharedAlBuffer& operator=(const SharedAlBuffer&) = delete;
    ~SharedAlBuffer() {
        if (m_name != 0) {
            alDeleteBuffers(1, &m_name);
        }
    }
    ALuint name() const { return m_name; }

private:
    ALuint m_name {0};
};

using BufferKey = std::pair<const std::uint8_t*, std::size_t>;

// Keyed by address and length, not by content, so the bytes must not change while a copy holds
// them. An entry whose buffer has gone stays in the map until the same key is filled again.
std::map<BufferKey, std::weak_ptr<SharedAlBuffer>>& sharedBuffers() {
    static std::map<BufferKey, std::weak_ptr<SharedAlBuffer>> buffers;
    return buffers;
}

// Format and rate count only when the AL buffer is made; a live entry is returned as it is.
std::shared_ptr<SharedAlBuffer> bufferFor(ALenum format, const std::uint8_t* data, std::size_t size,
                                          ALsizei rate) {
    auto& buffers = sharedBuffers();
    const BufferKey key(data, size);
    if (auto found = buffers.find(key); found != buffers.end()) {
        if (auto shared = found->second.lock()) {
            return shared;
        }
    }
    auto made = std::make_shared<SharedAlBuffer>(format, data, size, rate);
    buffers[key] = made;
    return made;
}

class OpenAlSoundBuffer : public SoundBuffer {
public:
    OpenAlSoundBuffer(bool audible, ALenum format, ALsizei rate)
        : m_audible(audible), m_format(format), m_rate(rate) {}
    // The source is deleted in the body, before the m_buffer member lets go of the AL buffer,
    // because OpenAL does not delete a buffer that a source still uses.
    ~OpenAlSoundBuffer() override {
        if (m_source != 0) {
            alSourceStop(m_source);
            alDeleteSources(1, &m_source);
        }
    }

    int fill(const std::uint8_t* data, std::size_t size) override {
        if (m_audible && size > 0) {
            m_buffer = bufferFor(m_format, data, size, m_rate);
        }
        return SoundError::ok;
    }
    int setVolume(long attenuation) override {
        if (attenuation < silence || attenuation > fullVolume) {
            return SoundError::invalidParam;
        }
        m_volume = attenuation;
        if (m_source != 0) {
            alSourcef(m_source, AL_GAIN, gain());
        }
        return SoundError::ok;
    }
    long volume() const override { return m_volume; }
    int play(bool loop) override {
        if (!attachSource()) {
            return SoundError::ok; // no source free: this copy is not heard and counts as ended
        }
        alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(m_source);
        return SoundError::ok;
    }
    int stop() override {
        if (m_source != 0) {
            // A pause, not a stop: alSourcePlay goes on from a paused offset but begins a stopped
            // source at its start.
            alSourcePause(m_source);
        }
        return SoundError::ok;
    }
    int status(bool& playing, bool& lost) const override {
        lost = false;
        playing = false;
        if (m_source != 0) {
            ALint state = AL_STOPPED;
            alGetSourcei(m_source, AL_SOURCE_STATE, &state);
            playing = state == AL_PLAYING;
        }
        return SoundError::ok;
    }
    int restore() override { return SoundError::ok; }

private:
    // Turns hundredths of a decibel into linear gain: -2000 is -20 dB and gives 0.1, -600 gives
    // about 0.5, and 0 gives 1.
    float gain() const { return static_cast<float>(std::pow(10.0, static_cast<double>(m_volume) / 2000.0)); }
    // A source is kept from the first play until the buffer object is destroyed. After a failed
    // attempt m_source is 0 again, so the next play tries anew.
    bool attachSource() {
        if (m_source != 0) {
            return true;
        }
        if (!m_buffer || m_buffer->name() == 0) {
            return false;
        }
        // An older error left standing would make the check below reject a good source.
        alGetError();
        alGenSources(1, &m_source);
        if (alGetError() != AL_NO_ERROR) {
            m_source = 0;
            return false;
        }
        alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer->name()));
        alSourcef(m_source, AL_GAIN, gain());
        return true;
    }

    bool m_audible {false};
    ALenum m_format {0};
    ALsizei m_rate {0};
    std::shared_ptr<SharedAlBuffer> m_buffer;
    ALuint m_source {0};
    long m_volume {fullVolume};
};

} // namespace

// Availability is read once, here, and handed to each buffer made; closing or reopening the
// context later does not change it.
OpenAlSoundDevice::OpenAlSoundDevice() : m_available(AudioContext::shared().available()) {}

int OpenAlSoundDevice::setCooperativeLevel(int level) {
    m_level = level;
    return SoundError::ok;
}

int OpenAlSoundDevice::createPrimaryBuffer() {
    return SoundError::ok;
}

int OpenAlSoundDevice::setPrimaryFormat(const WaveFormat& format) {
    // OpenAL mixes at the device's own rate; the format is kept only to be asked for.
    m_primaryFormat = format;
    return SoundError::ok;
}

int OpenAlSoundDevice::createBuffer(const WaveFormat& format, std::size_t bytes,
                                    std::unique_ptr<SoundBuffer>& buffer) {
    // blockAlign must match the sample layout: 2 channels of 16 bits make 4 bytes. The byte count
    // is only checked for zero, since the AL buffer takes its size from fill. On refusal the
    // caller's buffer is untouched.
    if (format.formatTag != WaveFormat::pcm || (format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.samplesPerSec == 0 ||
        format.blockAlign != format.channels * format.bitsPerSample / 8 || bytes == 0) {
        return SoundError::badFormat;
    }
    const bool stereo = format.channels == 2;
    const ALenum alFormat = format.bitsPerSample == 8 ? (stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8)
                                                      : (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
    buffer = std::make_unique<OpenAlSoundBuffer>(m_available, alFormat,
                                                 static_cast<ALsizei>(format.samplesPerSec));
    return SoundError::ok;
}

std::unique_ptr<SoundDevice> SoundDevice::openDefault() {
    return std::make_unique<OpenAlSoundDevice>();
}

std::string soundErrorText(int code) {
    switch (code) {
    case SoundError::ok:
        return "DS_OK";
    case SoundError::badFormat:
        return "DSERR_BADFORMAT";
    case SoundError::invalidParam:
        return "DSERR_INVALIDPARAM";
    case SoundError::noDriver:
        return "DSERR_NODRIVER";
    case SoundError::outOfMemory:
        return "DSERR_OUTOFMEMORY";
    case SoundError::bufferLost:
        return "DSERR_BUFFERLOST";
    // Takes SoundError::generic as well as codes outside the list.
    default:
        return "DSERR_GENERIC";
    }
}

} // namespace platform::audio
