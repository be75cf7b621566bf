#pragma once
// Mono MP3 with LAME's Info tag at the front: the tag tells the decoder how many samples of
// encoder delay and padding to drop, so the file decodes to exactly its samples and a loop joins.

#include <cstdint>
#include <string>
#include <vector>

// Samples at jingleSampleRate; false when encoding or writing fails, or when the rate is too low for
// the tag to fit in a frame (below 56 kbit/s at that sample rate).
bool writeGaplessMp3(const std::string& path, const std::vector<std::int16_t>& samples,
                     int kilobitsPerSecond);
