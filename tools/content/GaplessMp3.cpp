/*
 * Encodes mono samples to a constant-rate MP3 in memory, replaces its first frame with LAME's
 * finished tag, then writes the file. The tag can be fetched only after the flush, when the
 * encoder knows its totals. Encoder failures return before the file is opened, so an existing file
 * survives them.
 */
#include "tools/content/GaplessMp3.h"

#include "tools/content/Jingle.h"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

} // namespace

bool writeGaplessMp3(const std::string& path, const std::vector<std::int16_t>& samples,
                     int kilobitsPerSecond) {
    const std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        return false;
    }
    lame_set_in_samplerate(lame.get(), jingleSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    lame_set_quality(lame.get(), 2);
    // LAME leaves an empty frame first; the finished tag is written over it below.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        return false;
    }
    // LAME's worst-case size, 1.25 bytes a sample plus 7200: 40,000 samples reserve 57,200 bytes.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200);
    std::vector<short> pcm(samples.begin(), samples.end());
    const int encoded = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                           buffer.data(), static_cast<int>(buffer.size()));
    if (encoded < 0) {
        return false;
    }
    // Samples still held in the encoder come out here, appended behind the first part.
    const int flushed =
        lame_encode_flush(lame.get(), buffer.data() + encoded, static_cast<int>(buffer.size()) - encoded);
    if (flushed < 0) {
        return false;
    }
    buffer.resize(static_cast<std::size_t>(encoded + flushed));
    std::vector<unsigned char> tag(4096);
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // The size is 0 without a tag and the size needed when the array is too small, so both are
    // refused before copying.
    if (tagSize == 0 || tagSize > tag.size() || tagSize > buffer.size()) {
        return false;
    }
    std::copy_n(tag.begin(), tagSize, buffer.begin());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    return static_cast<bool>(out);
}
