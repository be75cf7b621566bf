#pragma once
// Binary write and read of event payloads: little-endian, no padding, strings as an int32 length
// followed by the bytes. Every event is a Serializer; the ones that travel to a multiplayer peer
// override serialize and deserialize.

#include "core/math/Vec3d.h"

#include <cstdint>
#include <streambuf>
#include <string>

class Serializer {
public:
    Serializer() = default;
    Serializer(const Serializer&) = default;
    Serializer& operator=(const Serializer&) = default;
    virtual ~Serializer() = default;

    // Each write adds its size to the byte count; the stream reports its own short writes.
    virtual void writeDouble(double value, std::streambuf& stream);
    virtual void writeChar(char value, std::streambuf& stream);
    virtual void writeInt(std::int32_t value, std::streambuf& stream);
    virtual void writeVector(const Vec3d& value, std::streambuf& stream);
    // Returns the new byte count.
    virtual std::int32_t writeString(const std::string& value, std::streambuf& stream);
    virtual void serialize(std::streambuf& stream);

    // Each read sets the read flag and returns whether the stream delivered every byte. A string
    // length that is negative or larger than what the stream still holds fails the read without
    // allocating for it.
    [[nodiscard]] virtual bool readDouble(double& out, std::streambuf& stream);
    [[nodiscard]] virtual bool readChar(char& out, std::streambuf& stream);
    [[nodiscard]] virtual bool readInt(std::int32_t& out, std::streambuf& stream);
    [[nodiscard]] virtual bool readVector(Vec3d& out, std::streambuf& stream);
    [[nodiscard]] virtual bool readString(std::string& out, std::streambuf& stream);
    [[nodiscard]] virtual bool deserialize(std::streambuf& stream);

    // Bytes written so far; a class with a fixed wire size returns that size instead.
    virtual std::int32_t byteCount() const { return m_byteCount; }
    bool wasRead() const { return m_readFlag != 0; }

protected:
    std::int32_t m_byteCount {0};
    std::uint8_t m_readFlag {0};
};
