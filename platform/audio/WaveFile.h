#pragma once
// Reader of RIFF WAVE files with PCM samples (8 or 16 bits, mono or stereo). Every chunk size
// is checked against the bytes that are really there, so a cut or forged file is refused.

#include "platform/audio/PcmData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

// A wave format as the file gives it: the 16 bytes every format has, and for a format other than
// PCM its extra bytes.
struct WaveFormat {
    static constexpr std::uint16_t pcm = 1;

    std::uint16_t formatTag {pcm};
    std::uint16_t channels {1};
    std::uint32_t samplesPerSec {0};
    std::uint32_t avgBytesPerSec {0};
    std::uint16_t blockAlign {0};
    std::uint16_t bitsPerSample {0};
    std::vector<std::uint8_t> extra;
};

// A WAVE file as it stands: its format, whatever it is, and the bytes of its data chunk.
struct WaveImage {
    WaveFormat format;
    std::vector<std::uint8_t> data;
};

class WaveFile {
public:
    // Larger files are refused rather than read into memory.
    static constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;
    static constexpr int maxSampleRate = 192000;

    // True when the bytes start like a RIFF WAVE file (the rest may still be bad).
    static bool looksLikeWave(std::span<const std::uint8_t> bytes);
    static std::optional<PcmData> parse(std::span<const std::uint8_t> bytes);
    static std::optional<PcmData> load(const std::string& path);
    // The format and data of any RIFF WAVE file, PCM or not: a format chunk of at least 16
    // bytes, extra format bytes that fit in it, a data chunk that fits in the file.
    static std::optional<WaveImage> parseImage(std::span<const std::uint8_t> bytes);
    static std::optional<WaveImage> loadImage(const std::string& path);
};

} // namespace platform::audio
