/*
 * Loads a whole sound into memory, hands it to one OpenAL source and tracks where the next play
 * starts. The first bytes of the file choose the WAV or the MP3 reader. The source holds the
 * position while it plays or is paused; otherwise m_startFrame holds it. m_playing tells a source
 * that ran out from one that was stopped, which poll needs to give the end notice. With no device
 * m_source stays 0 and the rest of the state is kept without sound.
 */
#include "platform/audio/MediaPlayer.h"

#include "platform/audio/AudioContext.h"
#include "platform/audio/Mp3File.h"
#include "platform/audio/WaveFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>

namespace platform::audio {

namespace {

constexpr long millisecondsPerSecond = 1000;
// As long as the header that looksLikeWave wants; with fewer bytes every WAV would go to the MP3
// decoder.
constexpr std::size_t sniffBytes = 12;

std::optional<PcmData> loadSound(const std::string& path) {
    std::array<std::uint8_t, sniffBytes> head {};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        in.read(reinterpret_cast<char*>(head.data()), head.size());
        if (WaveFile::looksLikeWave(std::span(head.data(), static_cast<std::size_t>(in.gcount())))) {
            return WaveFile::load(path);
        }
    }
    return Mp3File::load(path);
}

ALenum alFormat(const PcmData& pcm) {
    if (pcm.channels == 1) {
        return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

MediaPlayer::~MediaPlayer() {
    close();
}

bool MediaPlayer::open(const std::string& path) {
    close();
    const std::optional<PcmData> pcm = loadSound(platform::fs::resolvePath(path));
    if (!pcm) {
        return false;
    }
    if (AudioContext::shared().available()) {
        // Clears an error left by earlier AL calls, so that the check below judges these calls
        // alone.
        alGetError();
        alGenBuffers(1, &m_buffer);
        alBufferData(m_buffer, alFormat(*pcm), pcm->samples.data(), static_cast<ALsizei>(pcm->samples.size()),
                     pcm->sampleRate);
        alGenSources(1, &m_source);
        alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
        // Music and effects come from nowhere in particular: no distance or direction.
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        if (alGetError() != AL_NO_ERROR) {
            close();
            return false;
        }
    }
    m_open = true;
    m_frames = static_cast<long>(pcm->frameCount());
    m_sampleRate = pcm->sampleRate;
    // Volume and repeat outlive a close, while a new source starts with OpenAL's defaults, so both
    // are applied again.
    setVolume(m_volume);
    setRepeat(m_repeat);
    return true;
}

void MediaPlayer::close() {
    // The source goes first: OpenAL refuses to delete a buffer that is still attached to a source.
    if (m_source != 0) {
        alSourceStop(m_source);
        alDeleteSources(1, &m_source);
        m_source = 0;
    }
    if (m_buffer != 0) {
        alDeleteBuffers(1, &m_buffer);
        m_buffer = 0;
    }
    m_open = false;
    m_frames = 0;
    m_sampleRate = 0;
    m_startFrame = 0;
    m_playing = false;
}

ALint MediaPlayer::sourceState() const {
    ALint state = AL_INITIAL;
    if (m_source != 0) {
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    }
    return state;
}

void MediaPlayer::play() {
    if (m_source == 0) {
        return;
    }
    const ALint state = sourceState();
    if (state == AL_PLAYING) {
        return;
    }
    if (state == AL_PAUSED) {
        alSourcePlay(m_source);
        m_playing = true;
        return;
    }
    // m_playing on a source that neither plays nor is paused means that it ended and poll has not
    // seen it yet. After poll, m_startFrame equals m_frames, so a seek is needed before the sound
    // plays again.
    if (m_playing || m_startFrame >= m_frames) {
        return;
    }
    // A stopped source takes the offset on its next play.
    alSourcei(m_source, AL_SAMPLE_OFFSET, static_cast<ALint>(m_startFrame));
    alSourcePlay(m_source);
    m_playing = true;
}

void MediaPlayer::playFrom(long milliseconds) {
    seek(milliseconds);
    play();
}

void MediaPlayer::stop() {
    if (sourceState() == AL_PLAYING) {
        alSourcePause(m_source);
    }
    m_playing = false;
}

void MediaPlayer::seek(long milliseconds) {
    if (!m_open) {
        return;
    }
    // The product is widened because long may have 32 bits: 100000 ms at 44100 Hz gives 4410000000
    // before the division and frame 4410000 after it.
    const long frame =
        milliseconds <= 0
            ? 0
            : static_cast<long>(static_cast<long long>(milliseconds) * m_sampleRate / millisecondsPerSecond);
    m_startFrame = std::min(frame, m_frames);
    // Takes the source out of playing or paused, so that play and position use m_startFrame and
    // not the source's offset.
    if (m_source != 0) {
        alSourceStop(m_source);
    }
    m_playing = false;
}

bool MediaPlayer::isPlaying() const {
    return sourceState() == AL_PLAYING;
}

void MediaPlayer::setVolume(int volume) {
    m_volume = std::max(volume, 0);
    if (m_source != 0) {
        alSourcef(m_source, AL_GAIN, static_cast<float>(m_volume) / static_cast<float>(normalVolume));
    }
}

void MediaPlayer::setRepeat(bool repeat) {
    m_repeat = repeat;
    if (m_source != 0) {
        // A looping source does not reach AL_STOPPED by itself, so poll gives no notice while
        // repeat is on.
        alSourcei(m_source, AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
    }
}

long MediaPlayer::framesToMilliseconds(long frames) const {
    if (m_sampleRate == 0) {
        return 0;
    }
    return static_cast<long>(static_cast<long long>(frames) * millisecondsPerSecond / m_sampleRate);
}

long MediaPlayer::length() const {
    return framesToMilliseconds(m_frames);
}

long MediaPlayer::position() const {
    const ALint state = sourceState();
    if (state == AL_PLAYING || state == AL_PAUSED) {
        ALint offset = 0;
        alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
        return framesToMilliseconds(offset);
    }
    // Stopped after a play that was not stopped by us: it ran to the end.
    return framesToMilliseconds(m_playing ? m_frames : m_startFrame);
}

void MediaPlayer::poll() {
    if (!m_playing || m_source == 0) {
        return;
    }
    const ALint state = sourceState();
    if (state != AL_STOPPED) {
        return;
    }
    // The state is settled before the call, so the notice may seek and play, or open another file,
    // without poll overwriting it afterwards.
    m_playing = false;
    m_startFrame = m_frames;
    if (m_endNotice) {
        m_endNotice();
    }
}

} // namespace platform::audio
