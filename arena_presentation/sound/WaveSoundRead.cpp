/*
 * Open loads a whole WAVE image and notes its format and size. Read then copies the sample bytes
 * into the reader's own buffer, once, and empties the image. The emptied image stays held, so
 * isOpen and Reset still succeed until Close.
 */
#include "arena_presentation/sound/WaveSoundRead.h"

#include "core/settings/Exception.h"
#include "platform/FileSystem.h"
#include "platform/audio/SoundDevice.h"

#include <new>

int WaveSoundRead::Open(const std::string& path) {
    Close();
    m_file = platform::audio::WaveFile::loadImage(platform::fs::resolvePath(path));
    if (!m_file) {
        return platform::audio::SoundError::generic;
    }
    m_format = m_file->format;
    // Kept apart because Read empties the image's data, while dataSize still has to give the full
    // length.
    m_dataSize = m_file->data.size();
    return Reset();
}

int WaveSoundRead::Reset() {
    if (!m_file) {
        return platform::audio::SoundError::generic;
    }
    m_position = 0;
    return platform::audio::SoundError::ok;
}

void WaveSoundRead::Read() {
    if (m_read || !m_file) {
        return;
    }
    try {
        m_samples.assign(m_file->data.begin(), m_file->data.end());
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory!");
    }
    m_read = true;
    // The file's copy is no longer needed once the samples are held.
    m_file->data.clear();
    m_file->data.shrink_to_fit();
    Reset();
}

void WaveSoundRead::Close() {
    m_file.reset();
    m_format = {};
    m_dataSize = 0;
    m_samples.clear();
    m_samples.shrink_to_fit();
    m_read = false;
}
