/*
 * Moves values between a streambuf and the host in little-endian order, through two templates that
 * copy an object's bytes and reverse them on a big-endian host. Writes add to m_byteCount, which
 * no method resets, so serializing one object twice counts both passes. Reads set m_readFlag and
 * return false on a short stream. Nothing in the bytes names a field, so reads must run in the
 * same order as the writes.
 */
#include "core/events/Serializer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Rules out mixed-endian hosts, where neither copying nor fully reversing the bytes would give
// little-endian order.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

template <typename T>
void putLittleEndian(T value, std::streambuf& stream) {
    std::array<char, sizeof(T)> bytes {};
    std::memcpy(bytes.data(), &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        std::reverse(bytes.begin(), bytes.end());
    }
    stream.sputn(bytes.data(), sizeof(T));
}

template <typename T>
bool getLittleEndian(T& value, std::streambuf& stream) {
    std::array<char, sizeof(T)> bytes {};
    // value is assigned only after a full read, so a short stream leaves the caller's variable as
    // it was.
    if (stream.sgetn(bytes.data(), sizeof(T)) != static_cast<std::streamsize>(sizeof(T))) {
        return false;
    }
    if constexpr (std::endian::native == std::endian::big) {
        std::reverse(bytes.begin(), bytes.end());
    }
    std::memcpy(&value, bytes.data(), sizeof(T));
    return true;
}

} // namespace

void Serializer::writeDouble(double value, std::streambuf& stream) {
    putLittleEndian(value, stream);
    m_byteCount += 8;
}

void Serializer::writeChar(char value, std::streambuf& stream) {
    stream.sputc(value);
    m_byteCount += 1;
}

void Serializer::writeInt(std::int32_t value, std::streambuf& stream) {
    putLittleEndian(value, stream);
    m_byteCount += 4;
}

void Serializer::writeVector(const Vec3d& value, std::streambuf& stream) {
    // Each writeDouble counts its own 8 bytes, so the vector's 24 are already in m_byteCount.
    writeDouble(value.x, stream);
    writeDouble(value.y, stream);
    writeDouble(value.z, stream);
}

std::int32_t Serializer::writeString(const std::string& value, std::streambuf& stream) {
    const auto length = static_cast<std::int32_t>(value.size());
    putLittleEndian(length, stream);
    stream.sputn(value.data(), length);
    // The 4 covers the length prefix, which putLittleEndian does not count: "abc" adds 7.
    m_byteCount += length + 4;
    return m_byteCount;
}

void Serializer::serialize(std::streambuf&) {}

bool Serializer::readDouble(double& out, std::streambuf& stream) {
    m_readFlag = 1;
    return getLittleEndian(out, stream);
}

bool Serializer::readChar(char& out, std::streambuf& stream) {
    m_readFlag = 1;
    const auto c = stream.sbumpc();
    if (c == std::streambuf::traits_type::eof()) {
        return false;
    }
    out = std::streambuf::traits_type::to_char_type(c);
    return true;
}

bool Serializer::readInt(std::int32_t& out, std::streambuf& stream) {
    m_readFlag = 1;
    return getLittleEndian(out, stream);
}

bool Serializer::readVector(Vec3d& out, std::streambuf& stream) {
    // Reads into a local so that out never ends up with only some components replaced.
    Vec3d v;
    const bool ok = readDouble(v.x, stream) && readDouble(v.y, stream) && readDouble(v.z, stream);
    if (ok) {
        out = v;
    }
    return ok;
}

bool Serializer::readString(std::string& out, std::streambuf& stream) {
    m_readFlag = 1;
    std::int32_t length = 0;
    if (!getLittleEndian(length, stream) || length < 0) {
        return false;
    }
    // Read in bounded chunks so that a length the stream cannot back never becomes an allocation.
    std::string bytes;
    std::array<char, 4096> chunk {};
    auto remaining = static_cast<std::streamsize>(length);
    while (remaining > 0) {
        const std::streamsize want = std::min<std::streamsize>(remaining, chunk.size());
        const std::streamsize got = stream.sgetn(chunk.data(), want);
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        if (got != want) {
            return false;
        }
        remaining -= got;
    }
    // The full declared length has been consumed by now; only the text is cut. Five bytes "ab\0cd"
    // yield "ab", with the stream standing after the d.
    const auto zero = bytes.find('\0');
    if (zero != std::string::npos) {
        bytes.resize(zero);
    }
    out = std::move(bytes);
    return true;
}

bool Serializer::deserialize(std::streambuf&) {
    return true;
}
