#pragma once
// Decodes a whole MP3 file with mpg123 into 16-bit samples for the media player.

#include "platform/audio/PcmData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::audio {

class Mp3File {
public:
    // Decoding stops and fails beyond this many bytes of samples (about 50 minutes of CD audio).
    static constexpr std::size_t maxDecodedBytes = 512u * 1024u * 1024u;
    static constexpr std::size_t readBlockBytes = 64u * 1024u;

    // Nothing when the file cannot be opened, holds no MPEG audio, or changes its channel count
    // or rate midway.
    static std::optional<PcmData> load(const std::string& path);
};

} // namespace platform::audio
