/*
 * Takes a WAVE file apart from its bytes in memory. findChunks walks the chunk list once and
 * yields views of the format and data chunks. From these, parse builds samples ready to play and
 * accepts only the layouts readFormat allows, while parseImage keeps format and data as they
 * stand. Sizes from chunk headers are compared with the bytes left before use, and a mismatch
 * gives an empty result.
 */
#include "platform/audio/WaveFile.h"

#include "platform/WholeFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform::audio {

namespace {

constexpr std::size_t riffHeaderBytes = 12;
constexpr std::size_t chunkHeaderBytes = 8;
constexpr std::size_t pcmFormatBytes = 16;
constexpr std::size_t extensibleFormatBytes = 40;
constexpr std::size_t subFormatOffset = 24;
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// The sub-format GUID of extensible PCM: the PCM tag followed by the fixed media-type suffix.
constexpr std::array<std::uint8_t, 16> pcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Works byte by byte, so neither alignment nor the host's byte order matters. The caller must have
// checked that the bytes are there.
std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift, since a last byte of 0x80 or more shifted by 24 would not
// fit an int. The bytes 44 AC 00 00 give 44100.
std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

bool tagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Fills the format fields from a "fmt " chunk body; false for anything but 8/16-bit PCM with
// one or two channels.
bool readFormat(std::span<const std::uint8_t> body, PcmData& pcm) {
    if (body.size() < pcmFormatBytes) {
        return false;
    }
    const std::uint16_t tag = le16(body, 0);
    if (tag == formatExtensible) {
        if (body.size() < extensibleFormatBytes ||
            !std::equal(pcmSubFormat.begin(), pcmSubFormat.end(), body.begin() + subFormatOffset)) {
            return false;
        }
    } else if (tag != formatPcm) {
        return false;
    }
    pcm.channels = le16(body, 2);
    const std::uint32_t rate = le32(body, 4);
    const std::uint16_t blockAlign = le16(body, 12);
    pcm.bitsPerSample = le16(body, 14);
    // The rate limit also makes the cast to int below fit. blockAlign has to agree, 4 for 16-bit
    // stereo, because the frame size is later computed from channels and bits alone.
    if ((pcm.channels != 1 && pcm.channels != 2) || (pcm.bitsPerSample != 8 && pcm.bitsPerSample != 16) ||
        rate == 0 || rate > static_cast<std::uint32_t>(WaveFile::maxSampleRate) ||
        blockAlign != pcm.bytesPerFrame()) {
        return false;
    }
    pcm.sampleRate = static_cast<int>(rate);
    return true;
}

// Views into the caller's bytes, valid only as long as those are. The flags tell a missing chunk
// from an empty one.
struct Chunks {
    std::span<const std::uint8_t> format;
    std::span<const std::uint8_t> data;
    bool haveFormat {false};
    bool haveData {false};
};

// The first "fmt " and "data" chunks of a RIFF WAVE file; none when a chunk claims more bytes
// than the file holds.
std::optional<Chunks> findChunks(std::span<const std::uint8_t> bytes) {
    if (!WaveFile::looksLikeWave(bytes)) {
        return std::nullopt;
    }
    const std::uint32_t riffSize = le32(bytes, 4);
    // riffSize counts what follows the first 8 bytes, so it is at least 4, for the WAVE tag.
    // looksLikeWave has ensured 12 bytes, so the subtraction on the right cannot wrap.
    if (riffSize < riffHeaderBytes - chunkHeaderBytes || riffSize > bytes.size() - chunkHeaderBytes) {
        return std::nullopt;
    }
    const std::size_t end = chunkHeaderBytes + riffSize;
    Chunks chunks;
    std::size_t at = riffHeaderBytes;
    // The offset never passes end, so the unsigned difference cannot wrap; fewer than 8 leftover
    // bytes end the walk. With a 16-byte format chunk first, it goes from 12 to 36 (12 + 8 + 16),
    // where the next header starts.
    while (end - at >= chunkHeaderBytes) {
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + chunkHeaderBytes;
        // Compared with the room left, because adding size to body could wrap where size_t has 32
        // bits.
        if (size > end - body) {
            return std::nullopt;
        }
        if (tagIs(bytes, at, "fmt ") && !chunks.haveFormat) {
            chunks.format = bytes.subspan(body, size);
            chunks.haveFormat = true;
        } else if (tagIs(bytes, at, "data") && !chunks.haveData) {
            chunks.data = bytes.subspan(body, size);
            chunks.haveData = true;
        }
        // Chunks start on even offsets; the pad byte of the last one may be missing.
        at = std::min(end, body + size + (size & 1u));
    }
    if (!chunks.haveFormat || !chunks.haveData) {
        return std::nullopt;
    }
    return chunks;
}

} // namespace

bool WaveFile::looksLikeWave(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= riffHeaderBytes && tagIs(bytes, 0, "RIFF") && tagIs(bytes, 8, "WAVE");
}

std::optional<PcmData> WaveFile::parse(std::span<const std::uint8_t> bytes) {
    const std::optional<Chunks> chunks = findChunks(bytes);
    PcmData pcm;
    if (!chunks || !readFormat(chunks->format, pcm)) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> data = chunks->data;
    // Drops a last frame that is cut short: 10 bytes of 16-bit stereo keep 8. readFormat has ruled
    // out a frame size of 0. An empty data chunk gives a result without samples.
    const std::size_t whole = data.size() - data.size() % pcm.bytesPerFrame();
    pcm.samples.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(whole));
    return pcm;
}

std::optional<WaveImage> WaveFile::parseImage(std::span<const std::uint8_t> bytes) {
    const std::optional<Chunks> chunks = findChunks(bytes);
    if (!chunks || chunks->format.size() < pcmFormatBytes) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> f = chunks->format;
    WaveImage image;
    image.format.formatTag = le16(f, 0);
    image.format.channels = le16(f, 2);
    image.format.samplesPerSec = le32(f, 4);
    image.format.avgBytesPerSec = le32(f, 8);
    image.format.blockAlign = le16(f, 12);
    image.format.bitsPerSample = le16(f, 14);
    if (image.format.formatTag != formatPcm) {
        // Any other format says how many bytes follow; they must be in the chunk.
        if (f.size() < pcmFormatBytes + 2) {
            return std::nullopt;
        }
        const std::size_t extra = le16(f, pcmFormatBytes);
        // A 40-byte format chunk leaves 40 - 16 - 2 = 22 bytes for extra; the size test above
        // keeps this subtraction from wrapping.
        if (extra > f.size() - pcmFormatBytes - 2) {
            return std::nullopt;
        }
        const auto first = f.begin() + static_cast<std::ptrdiff_t>(pcmFormatBytes + 2);
        image.format.extra.assign(first, first + static_cast<std::ptrdiff_t>(extra));
    }
    // Kept whole, even with a cut last frame; trimming is left to parse.
    image.data.assign(chunks->data.begin(), chunks->data.end());
    return image;
}

std::optional<WaveImage> WaveFile::loadImage(const std::string& path) {
    const std::optional<std::string> bytes = fs::readFile(path, maxFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return parseImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

std::optional<PcmData> WaveFile::load(const std::string& path) {
    const std::optional<std::string> bytes = fs::readFile(path, maxFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    // The span points into the string above, which lives until parse has copied the samples out.
    return parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

} // namespace platform::audio
