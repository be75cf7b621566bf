#pragma once
// Decoded sound as OpenAL takes it: interleaved 8-bit unsigned or 16-bit signed native-endian
// samples, one or two channels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::audio {

struct PcmData {
    int channels {1};
    int bitsPerSample {16};
    int sampleRate {0};
    std::vector<std::uint8_t> samples;

    std::size_t bytesPerFrame() const { return static_cast<std::size_t>(channels * bitsPerSample / 8); }
    std::size_t frameCount() const { return bytesPerFrame() == 0 ? 0 : samples.size() / bytesPerFrame(); }
};

} // namespace platform::audio
