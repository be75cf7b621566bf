/*
 * Turns events into bytes for a peer and back, in two styles. Chat, game-start and position events
 * go through the Serializer calls, and each reads its fields in exactly the order it writes them.
 * Package events use raw integers and chunked file copies: ExchangeDeduEv sends a length and the
 * file's bytes, and RemoteExchangeDeduEv reads that same layout into a file. Failed writes of a
 * package throw Exception, while failed reads return false and may leave the event partly filled.
 */
#include "core/events/TravellingEvents.h"

#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The package forms use the stream directly: they neither count bytes nor mark the event read.
void putRawInt(std::int32_t value, std::streambuf& stream) {
    // Shifting an unsigned copy gives the same bytes on every host: 258 becomes 2, 1, 0, 0.
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xff), static_cast<char>((bits >> 8) & 0xff),
                           static_cast<char>((bits >> 16) & 0xff), static_cast<char>((bits >> 24) & 0xff)};
    stream.sputn(bytes, 4);
}

bool getRawInt(std::int32_t& value, std::streambuf& stream) {
    // Unsigned bytes matter here: a signed 0xff would widen to all ones and overwrite the higher
    // bytes when combined.
    unsigned char bytes[4] {};
    if (stream.sgetn(reinterpret_cast<char*>(bytes), 4) != 4) {
        return false;
    }
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
    return true;
}

// Upper bound on the memory a package copy takes in either direction, whatever the package's
// length.
constexpr std::streamsize copyChunk = 64 * 1024;

} // namespace

void OfferWubEv::serialize(std::streambuf& stream) {
    // Always 512 bytes in total, matching the fixed byteCount; these direct writes leave
    // m_byteCount alone.
    stream.sputn(shownName.data(), fieldSize);
    stream.sputn(typeId.data(), fieldSize);
}

bool OfferWubEv::deserialize(std::streambuf&) {
    return true;
}

void OfferWubEv::setText(TextField& field, std::string_view text) {
    // Keeps one place for the terminator: a text of 300 characters is cut to 255, with the zero at
    // index 255.
    const std::size_t n = std::min(text.size(), fieldSize - 1);
    std::copy_n(text.data(), n, field.data());
    field[n] = '\0';
}

std::string OfferWubEv::textOf(const TextField& field) {
    // A field without a terminator yields all 256 characters instead of running past the array.
    const auto end = std::find(field.begin(), field.end(), '\0');
    return {field.begin(), end};
}

void ExchangeDeduEv::serialize(std::streambuf& stream) {
    const std::string file = platform::fs::resolvePath(packagePath);
    // Must come before the size comparison below, where a negative length cast to unsigned would
    // turn into a huge one.
    if (byteLength < 0) {
        throw Exception("ExchangeDeduEv: negative package length " + std::to_string(byteLength));
    }
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = in ? std::filesystem::file_size(file, error) : 0;
    if (!in || error) {
        throw Exception("ExchangeDeduEv: cannot open the package file " + packagePath);
    }
    if (size < static_cast<std::uintmax_t>(byteLength)) {
        throw Exception("ExchangeDeduEv: the package file " + packagePath + " holds fewer than " +
                        std::to_string(byteLength) + " bytes");
    }

    // From here on the stream has been touched: a read failure in the loop throws with the length
    // and some bytes already sent, and the package file is kept.
    putRawInt(byteLength, stream);
    // A length of 100000 takes two rounds, 65536 and then 34464 bytes. A length of 0 gives an
    // empty buffer, skips the loop and still deletes the file.
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::streamsize>(byteLength, copyChunk)));
    std::streamsize remaining = byteLength;
    while (remaining > 0) {
        const std::streamsize want = std::min<std::streamsize>(remaining, copyChunk);
        in.read(chunk.data(), want);
        const std::streamsize got = in.gcount();
        stream.sputn(chunk.data(), got);
        if (got != want) {
            throw Exception("ExchangeDeduEv: reading the package file " + packagePath + " failed");
        }
        remaining -= got;
    }
    // Closed before the removal because Windows can refuse to delete a file that is still open.
    in.close();

    std::filesystem::remove(file, error);
    if (error) {
        throw Exception::fromSystemCode("ExchangeDeduEv: cannot delete " + packagePath, error.value());
    }
}

bool RemoteExchangeDeduEv::deserialize(std::streambuf& stream) {
    const GlobalControl* root = GlobalControl::current();
    if (root == nullptr) {
        return false;
    }
    return readPackage(stream, root->installPath());
}

bool RemoteExchangeDeduEv::readPackage(std::streambuf& stream, const std::string& installPath) {
    // path is set before anything is read, so it names the target file even when the call fails.
    path = (std::filesystem::path(installPath) / packageFileName).string();
    std::int32_t length = 0;
    if (!getRawInt(length, stream)) {
        return false;
    }
    byteLength = length;
    if (length < 0) {
        return false;
    }
    // Opening truncates, so an earlier package is lost even if the copy then fails. An unreadable
    // or negative length has already returned above and leaves that file alone.
    std::ofstream out(platform::fs::resolvePath(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    // Copies what arrives chunk by chunk, so a length the stream cannot back never becomes an
    // allocation and nothing beyond the received bytes reaches the file.
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::streamsize>(length, copyChunk)));
    std::streamsize remaining = length;
    while (remaining > 0) {
        const std::streamsize want = std::min<std::streamsize>(remaining, copyChunk);
        const std::streamsize got = stream.sgetn(chunk.data(), want);
        out.write(chunk.data(), got);
        if (got != want) {
            return false;
        }
        remaining -= got;
    }
    out.close();
    // Write errors in the loop stay set in the stream state, and close adds a failed flush, so
    // this one test covers the whole copy.
    return static_cast<bool>(out);
}

void RemoteChatMessageEv::serialize(std::streambuf& stream) {
    writeString(text, stream);
}

bool RemoteChatMessageEv::deserialize(std::streambuf& stream) {
    return readString(text, stream);
}

void TransmitChatMessageEv::serialize(std::streambuf& stream) {
    writeString(chatLine, stream);
    writeString(target, stream);
}

bool TransmitChatMessageEv::deserialize(std::streambuf& stream) {
    // Stops at the first failure; chatLine may then be new while target is still the old one.
    return readString(chatLine, stream) && readString(target, stream);
}

void RemoteGameStartedRunEv::serialize(std::streambuf& stream) {
    writeInt(commMode, stream);
}

bool RemoteGameStartedRunEv::deserialize(std::streambuf& stream) {
    return readInt(commMode, stream);
}

void PositionDataMpEv::serialize(std::streambuf& stream) {
    // Takes 64 bytes plus the name: 4 for its length, 48 for two vectors, 8 for the time and 4 for
    // the flag. Any change of order must be made in deserialize too.
    writeString(entityName, stream);
    writeVector(position, stream);
    writeVector(lookAt, stream);
    writeDouble(time, stream);
    writeInt(flag, stream);
}

bool PositionDataMpEv::deserialize(std::streambuf& stream) {
    return readString(entityName, stream) && readVector(position, stream) && readVector(lookAt, stream) &&
           readDouble(time, stream) && readInt(flag, stream);
}

void PODPositionDataMpEv::serialize(std::streambuf& stream) {
    // Velocity goes before the time, and no flag follows: 84 bytes plus the name.
    writeString(entityName, stream);
    writeVector(position, stream);
    writeVector(lookAt, stream);
    writeVector(velocity, stream);
    writeDouble(time, stream);
}

bool PODPositionDataMpEv::deserialize(std::streambuf& stream) {
    return readString(entityName, stream) && readVector(position, stream) && readVector(lookAt, stream) &&
           readVector(velocity, stream) && readDouble(time, stream);
}
