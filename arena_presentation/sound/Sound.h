#pragma once
// One playable sound of the game: a static buffer filled with a whole WAV file. Copies play over
// each other: each has its own buffer, all share the first sound's reader, which is closed when
// the last sound using it goes.

#include "platform/audio/SoundDevice.h"

#include <memory>
#include <string>

class WaveSoundRead;

class Sound {
public:
    // Throws the located errors of a file that cannot be opened (49), a buffer that cannot be
    // made (134) or filled (203).
    Sound(platform::audio::SoundDevice& device, const std::string& path);
    Sound(const Sound& other);
    Sound& operator=(const Sound&) = delete;
    virtual ~Sound();

    // 0 to 1; an attenuation the device refuses leaves the buffer as it was.
    void setVolume(float volume);
    float volume() const { return m_volume; }
    // Restores a lost buffer first; a failed start throws (267).
    int play(bool loop);
    void stop();
    // Status that cannot be read counts as not playing.
    bool isPlaying() const;
    // Throws when the status cannot be read (156).
    void restore();

    platform::audio::SoundBuffer* buffer() const { return m_buffer.get(); }
    // How many sounds share this sound's reader (the reference table's count).
    int readerUsers() const;
    std::weak_ptr<const WaveSoundRead> reader() const { return m_reader; }

    // The attenuation of a volume: -10000 + 10000 × v hundredths of a decibel, toward zero.
    static long attenuationOf(float volume);

private:
    void createBuffer();
    void fillBuffer();

    platform::audio::SoundDevice& m_device;
    std::shared_ptr<WaveSoundRead> m_reader;
    std::unique_ptr<platform::audio::SoundBuffer> m_buffer;
    std::size_t m_bufferSize {0};
    float m_volume {1.0f};
    int m_result {0};
};
