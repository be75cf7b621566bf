#pragma once
// Reader of RIFF WAVE files with PCM samples (8 or 16 bits, mono or stereo). Every chunk size
// is checked against the bytes that are really there, so a cut or forged file is refused.

#include "platform/audio/PcmData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::audio {

class WaveFile {
public:
    // Larger files are refused rather than read into memory.
    static constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;
    static constexpr int maxSampleRate = 192000;

    // True when the bytes start like a RIFF WAVE file (the rest may still be bad).
    static bool looksLikeWave(std::span<const std::uint8_t> bytes);
    static std::optional<PcmData> parse(std::span<const std::uint8_t> bytes);
    static std::optional<PcmData> load(const std::string& path);
};

} // namespace platform::audio
