#pragma once
// Reads one RIFF WAVE file for the game's sounds: its format, PCM or not, with any extra format
// bytes, and its whole sample data, read once and kept for every sound that shares the reader.

#include "platform/audio/WaveFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class WaveSoundRead {
public:
    WaveSoundRead() = default;
    WaveSoundRead(const WaveSoundRead&) = delete;
    WaveSoundRead& operator=(const WaveSoundRead&) = delete;

    // 0 when the file is a RIFF WAVE file with a format and a data chunk that fit in it.
    int Open(const std::string& path);
    // Back to the start of the data.
    int Reset();
    // Takes the whole data once; throws "Out of memory!" when it cannot be held.
    void Read();
    void Close();

    bool isOpen() const { return m_file.has_value(); }
    const platform::audio::WaveFormat& format() const { return m_format; }
    std::size_t dataSize() const { return m_dataSize; }
    // Empty until Read.
    const std::vector<std::uint8_t>& samples() const { return m_samples; }

private:
    std::optional<platform::audio::WaveImage> m_file;
    platform::audio::WaveFormat m_format;
    std::size_t m_dataSize {0};
    std::size_t m_position {0};
    std::vector<std::uint8_t> m_samples;
    bool m_read {false};
};
