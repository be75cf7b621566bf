/*
 * Turns an MP3 into one block of 16-bit PCM, or into nothing: a failure midway drops what was
 * decoded so far. The handle is limited to 16-bit output before the file is opened, the first
 * format found holds for the whole sound, and blocks are appended until the decoder reports the
 * end.
 */
#include "platform/audio/Mp3File.h"

#include <mpg123.h>

#include <memory>
#include <mutex>

namespace platform::audio {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Only 16-bit signed output, at whatever rate and channel count the stream has.
void acceptSixteenBitOnly(mpg123_handle* handle) {
    // Empties the default list first; otherwise the encodings already accepted would stay beside
    // the 16-bit one.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
}

} // namespace

std::optional<PcmData> Mp3File::load(const std::string& path) {
    static std::once_flag initialised;
    // The library is set up once, before the first handle, even when several threads load at the
    // same time.
    std::call_once(initialised, [] { mpg123_init(); });

    int error = MPG123_OK;
    Mpg123Handle handle(mpg123_new(nullptr, &error));
    if (!handle) {
        return std::nullopt;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    acceptSixteenBitOnly(handle.get());
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        return std::nullopt;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        return std::nullopt;
    }

    PcmData pcm;
    pcm.channels = channels;
    pcm.bitsPerSample = 16;
    pcm.sampleRate = static_cast<int>(rate);
    std::vector<unsigned char> block(readBlockBytes);
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), block.data(), block.size(), &done);
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding);
            // The same rate and channel count may be announced again and decoding goes on; a real
            // change would mix two layouts in one sound.
            if (newRate != rate || newChannels != channels) {
                return std::nullopt;
            }
        } else if (result != MPG123_OK && result != MPG123_DONE) {
            return std::nullopt;
        }
        if (pcm.samples.size() + done > maxDecodedBytes) {
            return std::nullopt;
        }
        pcm.samples.insert(pcm.samples.end(), block.begin(),
                           block.begin() + static_cast<std::ptrdiff_t>(done));
        // The last read can bring bytes along with MPG123_DONE, so the loop ends only after they
        // are appended.
        if (result == MPG123_DONE) {
            break;
        }
    }
    if (pcm.frameCount() == 0) {
        return std::nullopt;
    }
    return pcm;
}

} // namespace platform::audio
