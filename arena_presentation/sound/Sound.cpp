/*
 * Loads a WAV file into a device buffer and plays it, and lets copies share the one reader that
 * holds the samples. Constructing from a path reads the file, creates a buffer and fills it;
 * copying repeats only the last two steps. A table beside the class counts the users of each
 * reader, so the constructors and the destructor must keep it in step. Playing first checks
 * whether the device lost the buffer and, if so, refills it from the reader.
 */
#include "arena_presentation/sound/Sound.h"

#include "arena_presentation/sound/WaveSoundRead.h"
#include "core/settings/Exception.h"

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace {

constexpr int openFailedLine = 49;
constexpr int createFailedLine = 134;
constexpr int statusFailedLine = 156;
constexpr int lockFailedLine = 203;
constexpr int playFailedLine = 267;
constexpr int restoreTries = 1000;

// The process-wide count of the sounds sharing each reader.
std::map<const WaveSoundRead*, int>& readerTable() {
    static std::map<const WaveSoundRead*, int> table;
    return table;
}

[[noreturn]] void fail(int line, int code, const std::string& text, const char* source = "Sound") {
    throw Exception(locatedError(source, line, platform::audio::soundErrorText(code) + text), code);
}

} // namespace

// Volume 1 gives 0, 0.5 gives -5000 and 0 gives -10000; the value is not clamped here.
long Sound::attenuationOf(float volume) {
    return static_cast<long>(-10000.0f + 10000.0f * volume);
}

Sound::Sound(platform::audio::SoundDevice& device, const std::string& path)
    : m_device(device), m_reader(std::make_shared<WaveSoundRead>()) {
    readerTable()[m_reader.get()] = 1;
    const int opened = m_reader->Open(path);
    if (opened != 0) {
        // The destructor does not run for a constructor that throws, so the entry has to be
        // removed here.
        readerTable().erase(m_reader.get());
        fail(openFailedLine, opened, "_pWaveSoundRead->Open couldn't open file - " + path);
    }
    try {
        m_reader->Read();
        createBuffer();
        fillBuffer();
    } catch (...) {
        readerTable().erase(m_reader.get());
        throw;
    }
}

Sound::Sound(const Sound& other) : m_device(other.m_device), m_reader(other.m_reader) {
    ++readerTable()[m_reader.get()];
    try {
        createBuffer();
        fillBuffer();
    } catch (...) {
        --readerTable()[m_reader.get()];
        throw;
    }
    // The new buffer does not take over the original's volume by itself, so it is set again on the
    // copy.
    setVolume(other.m_volume);
}

Sound::~Sound() {
    auto& table = readerTable();
    const auto found = table.find(m_reader.get());
    if (found != table.end() && found->second > 1) {
        --found->second;
    } else {
        if (found != table.end()) {
            table.erase(found);
        }
        m_reader->Close();
    }
    m_buffer.reset();
}

int Sound::readerUsers() const {
    const auto found = readerTable().find(m_reader.get());
    return found != readerTable().end() ? found->second : 0;
}

void Sound::createBuffer() {
    m_result = m_device.createBuffer(m_reader->format(), m_reader->dataSize(), m_buffer);
    // A success code without a buffer counts as a failure too.
    if (m_result != 0 || !m_buffer) {
        m_buffer.reset();
        fail(createFailedLine, m_result, "CreateSoundBuffer failed in Sound");
    }
    m_bufferSize = m_reader->dataSize();
}

void Sound::fillBuffer() {
    m_result = m_buffer->fill(m_reader->samples().data(), m_bufferSize);
    if (m_result != 0) {
        fail(lockFailedLine, m_result, "m_pBuffer->Lock failed");
    }
}

void Sound::setVolume(float volume) {
    m_volume = volume;
    if (m_buffer) {
        m_buffer->setVolume(attenuationOf(volume));
    }
}

int Sound::play(bool loop) {
    if (!m_buffer) {
        return 0;
    }
    restore();
    m_result = m_buffer->play(loop);
    if (m_result != 0) {
        fail(playFailedLine, m_result, "m_pBuffer->Play failed");
    }
    return m_result;
}

void Sound::stop() {
    if (m_buffer) {
        m_buffer->stop();
    }
}

bool Sound::isPlaying() const {
    bool playing = false;
    bool lost = false;
    return m_buffer && m_buffer->status(playing, lost) == 0 && playing;
}

void Sound::restore() {
    bool playing = false;
    bool lost = false;
    m_result = m_buffer->status(playing, lost);
    if (m_result != 0) {
        fail(statusFailedLine, m_result, "couldn't get buffer status");
    }
    if (!lost) {
        return;
    }
    // Each round that finds the buffer still lost sleeps 10 ms, so the calling thread can wait
    // about 1000 × 10 ms = 10 s.
    for (int i = 0; i < restoreTries; ++i) {
        if (m_buffer->restore() == platform::audio::SoundError::bufferLost) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_buffer->restore() == 0) {
            break;
        }
    }
    // Restoring brings back the buffer's memory but not its contents, so the samples are written
    // again.
    fillBuffer();
}
