#pragma once
// The effect-sound device of a game: static buffers filled with a whole sound, each with its own
// volume and play position. Result codes are 0 for success, else one of the codes below, whose
// texts soundErrorText gives. The device on OpenAL is silent, never failing, without hardware.

#include "platform/audio/WaveFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

namespace SoundError {
inline constexpr int ok = 0;
inline constexpr int generic = 1;
inline constexpr int badFormat = 2;
inline constexpr int invalidParam = 3;
inline constexpr int noDriver = 4;
inline constexpr int outOfMemory = 5;
inline constexpr int bufferLost = 6;
} // namespace SoundError

std::string soundErrorText(int code);

class SoundBuffer {
public:
    // Hundredths of a decibel: 0 is the sound as recorded, -10000 silence.
    static constexpr long fullVolume = 0;
    static constexpr long silence = -10000;

    SoundBuffer() = default;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    virtual ~SoundBuffer() = default;

    // Copies the sound into the buffer; the bytes must stay alive while copies share them.
    virtual int fill(const std::uint8_t* data, std::size_t size) = 0;
    // An attenuation outside silence..fullVolume is refused and the buffer keeps its volume.
    virtual int setVolume(long attenuation) = 0;
    virtual long volume() const = 0;
    virtual int play(bool loop) = 0;
    // Stops and keeps the position.
    virtual int stop() = 0;
    virtual int status(bool& playing, bool& lost) const = 0;
    virtual int restore() = 0;
};

class SoundDevice {
public:
    static constexpr int priorityLevel = 2;
    static constexpr int exclusiveLevel = 3;

    SoundDevice() = default;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    virtual ~SoundDevice() = default;

    // The second step of the component-object road; the direct road needs none.
    virtual int initialize() { return 0; }
    virtual int setCooperativeLevel(int level) = 0;
    virtual int createPrimaryBuffer() = 0;
    virtual int setPrimaryFormat(const WaveFormat& format) = 0;
    virtual int createBuffer(const WaveFormat& format, std::size_t bytes,
                             std::unique_ptr<SoundBuffer>& buffer) = 0;

    // The process's audio output; without one, a device that plays nothing.
    static std::unique_ptr<SoundDevice> openDefault();
};

} // namespace platform::audio
