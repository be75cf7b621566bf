/*
 * Stands in for the audio output in tests: it makes no sound and writes each request into records
 * that the test can read and change. The device hands out a buffer and keeps a shared record of
 * it, so the record can still be read after the buffer's owner has destroyed it. Time does not
 * pass here, so a buffer goes on playing until it is stopped or the test calls endAll. One step of
 * set-up can be chosen at construction to return its error code.
 */
#pragma once
// A sound device that keeps what it is asked: the buffers it made, their formats, volumes and
// plays, and a step of set-up that fails on request. Its buffers play until the test ends them.

#include "platform/audio/SoundDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace soundtest {

struct BufferRecord {
    platform::audio::WaveFormat format;
    std::size_t bytes {0};
    // Only the pointer is kept, not a copy of the samples, so it may be read only while the
    // caller's bytes live.
    const std::uint8_t* data {nullptr};
    long volume {platform::audio::SoundBuffer::fullVolume};
    int plays {0};
    bool loop {false};
    bool playing {false};
    bool alive {true};
};

class RecordingBuffer : public platform::audio::SoundBuffer {
public:
    explicit RecordingBuffer(std::shared_ptr<BufferRecord> record) : m_record(std::move(record)) {}
    // The record outlives the buffer, and this flag is how the test can tell.
    ~RecordingBuffer() override { m_record->alive = false; }

    int fill(const std::uint8_t* data, std::size_t size) override {
        m_record->data = data;
        m_record->bytes = size;
        return 0;
    }
    int setVolume(long attenuation) override {
        // An attenuation out of range is refused and the earlier volume stays in the record.
        if (attenuation < silence || attenuation > fullVolume) {
            return platform::audio::SoundError::invalidParam;
        }
        m_record->volume = attenuation;
        return 0;
    }
    long volume() const override { return m_record->volume; }
    int play(bool loop) override {
        ++m_record->plays;
        m_record->loop = loop;
        m_record->playing = true;
        return 0;
    }
    int stop() override {
        m_record->playing = false;
        return 0;
    }
    int status(bool& playing, bool& lost) const override {
        playing = m_record->playing;
        // A buffer is never reported lost, so restore() has nothing to do.
        lost = false;
        return 0;
    }
    int restore() override { return 0; }

private:
    std::shared_ptr<BufferRecord> m_record;
};

class RecordingSoundDevice : public platform::audio::SoundDevice {
public:
    enum class Step { None, Initialize, CooperativeLevel, PrimaryBuffer, PrimaryFormat };

    explicit RecordingSoundDevice(Step failing = Step::None) : m_failing(failing) {}

    int initialize() override {
        return m_failing == Step::Initialize ? platform::audio::SoundError::noDriver : 0;
    }
    int setCooperativeLevel(int level) override {
        // The level is noted before the failure is answered, so a refused request can be read too;
        // setPrimaryFormat does the same.
        cooperativeLevel = level;
        return m_failing == Step::CooperativeLevel ? platform::audio::SoundError::invalidParam : 0;
    }
    int createPrimaryBuffer() override {
        return m_failing == Step::PrimaryBuffer ? platform::audio::SoundError::outOfMemory : 0;
    }
    int setPrimaryFormat(const platform::audio::WaveFormat& format) override {
        primaryFormat = format;
        return m_failing == Step::PrimaryFormat ? platform::audio::SoundError::badFormat : 0;
    }
    // Only PCM is taken, as the game's device does.
    int createBuffer(const platform::audio::WaveFormat& format, std::size_t bytes,
                     std::unique_ptr<platform::audio::SoundBuffer>& buffer) override {
        auto record = std::make_shared<BufferRecord>();
        record->format = format;
        record->bytes = bytes;
        // Noted ahead of the format check, so that refused formats are listed as well. On a
        // refusal the caller's pointer is left untouched.
        offered.push_back(record);
        if (format.formatTag != platform::audio::WaveFormat::pcm) {
            return platform::audio::SoundError::badFormat;
        }
        buffers.push_back(record);
        buffer = std::make_unique<RecordingBuffer>(record);
        return 0;
    }

    // Every buffer playing now stops, as at the end of its sound.
    void endAll() {
        for (const auto& record : buffers) {
            record->playing = false;
        }
    }
    int playingCount() const {
        int n = 0;
        for (const auto& record : buffers) {
            // A buffer destroyed while playing keeps its playing flag set, so only living ones are
            // counted.
            n += record->alive && record->playing ? 1 : 0;
        }
        return n;
    }

    int cooperativeLevel {0};
    platform::audio::WaveFormat primaryFormat;
    std::vector<std::shared_ptr<BufferRecord>> buffers;
    // Every buffer asked for, made or refused.
    std::vector<std::shared_ptr<BufferRecord>> offered;

private:
    Step m_failing;
};

} // namespace soundtest
