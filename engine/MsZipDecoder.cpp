/*
 * Unpacks a body made of a 4-byte size and a run of blocks, each with two 16-bit sizes, the
 * letters CK and raw deflate data. One zlib stream serves all blocks: it is reset for each and
 * given the end of the output so far, which a block may refer back to. A failure stops the
 * decoding with its reason in m_error, and the output may then hold earlier blocks or part of one.
 */
#include "engine/MsZipDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr std::size_t totalSizeBytes = 4;
constexpr std::size_t blockHeaderBytes = 4; // uncompressed size, compressed size
constexpr std::size_t signatureBytes = 2;   // "CK"
constexpr int rawDeflateWindowBits = -15;

// Lowest byte first: 0x10, 0x27 reads as 0x2710, or 10000. The caller must have checked that the
// bytes are there.
std::uint32_t readLe(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

struct InflateStream {
    z_stream stream {};
    bool ready {false};
    ~InflateStream() {
        if (ready) {
            inflateEnd(&stream);
        }
    }
};

} // namespace

bool MsZipDecoder::fail(const std::string& text) {
    m_error = text;
    return false;
}

bool MsZipDecoder::decode(std::string_view body, std::string& out) {
    out.clear();
    m_error.clear();
    if (body.size() < totalSizeBytes) {
        return fail("compressed body without its size");
    }
    // The size counts the 16-byte header as well; it only bounds what the blocks may produce.
    const std::size_t total = readLe(body, 0, totalSizeBytes);
    if (total > maxTotalSize) {
        return fail("compressed body too large");
    }
    // Limits what a false size can reserve: a body of 1000 bytes reserves at most 64000, whatever
    // it declares.
    out.reserve(std::min(total, body.size() * 64));

    InflateStream z;
    if (inflateInit2(&z.stream, rawDeflateWindowBits) != Z_OK) {
        return fail("inflate cannot start");
    }
    z.ready = true;

    std::size_t at = totalSizeBytes;
    while (at < body.size()) {
        if (body.size() - at < blockHeaderBytes + signatureBytes) {
            return fail("truncated compressed block");
        }
        const std::size_t blockSize = readLe(body, at, 2);
        const std::size_t packedSize = readLe(body, at + 2, 2);
        at += blockHeaderBytes;
        // The packed size includes the two signature bytes. The length check above leaves at
        // within the body, so the subtraction cannot wrap.
        if (packedSize < signatureBytes || packedSize > body.size() - at) {
            return fail("compressed block size out of range");
        }
        if (body[at] != 'C' || body[at + 1] != 'K') {
            return fail("compressed block without its signature");
        }
        if (out.size() + blockSize > total) {
            return fail("compressed blocks exceed the declared size");
        }

        // Resetting forgets the earlier output, so the dictionary has to be set after it and
        // before inflate(). The first block has no history to give.
        inflateReset(&z.stream);
        if (!out.empty()) {
            const std::size_t history = std::min(out.size(), historySize);
            inflateSetDictionary(&z.stream, reinterpret_cast<const Bytef*>(out.data() + out.size() - history),
                                 static_cast<uInt>(history));
        }
        const std::size_t start = out.size();
        out.resize(start + blockSize);
        z.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at + signatureBytes));
        z.stream.avail_in = static_cast<uInt>(packedSize - signatureBytes);
        z.stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z.stream.avail_out = static_cast<uInt>(blockSize);
        const int status = inflate(&z.stream, Z_FINISH);
        // The stream must end and also fill its space exactly; a shorter block would leave zero
        // bytes from the resize in the output.
        if (status != Z_STREAM_END || z.stream.avail_out != 0) {
            return fail("compressed block does not inflate to its size");
        }
        at += packedSize;
    }
    return true;
}
