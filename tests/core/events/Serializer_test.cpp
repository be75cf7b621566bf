/*
 * Pins the byte forms of the write primitives of Event and checks that the read primitives undo
 * them. Writes go into an in-memory buffer and add to the event's byte count; reads take from the
 * same buffer and set the read flag instead. Malformed strings must fail without touching the
 * caller's variable.
 */
#include "core/events/Event.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string bytesOf(const std::stringbuf& buffer) {
    return buffer.str();
}

// Gives two digits per byte with single spaces between, so a failed comparison shows which byte
// differs. A cell holds two digits, a space and the terminator.
std::string hex(const std::string& bytes) {
    std::string out;
    char cell[4];
    // Taken as unsigned because a negative char would be widened with its sign and print as
    // ffffffxx.
    for (const unsigned char c : bytes) {
        std::snprintf(cell, sizeof cell, "%02x ", c);
        out += cell;
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

} // namespace

TEST(Serializer, FreshEvent) {
    const Event event;
    EXPECT_EQ(event.byteCount(), 0);
    EXPECT_FALSE(event.wasRead());
    EXPECT_FALSE(event.hasTargets());
    EXPECT_EQ(event.hopBudget(), 2147483647);
    EXPECT_STREQ(event.getName(), "Event");
}

TEST(Serializer, PrimitiveByteForms) {
    // Numbers are written lowest byte first: -2 is fffffffe and comes out as fe ff ff ff. A string
    // is an int32 length and then its characters, with no terminator, so the empty string still
    // takes 4 bytes.
    const struct {
        const char* what;
        void (*write)(Event&, std::streambuf&);
        const char* bytes;
        int count;
    } cases[] = {
        {"string abc", [](Event& e, std::streambuf& s) { e.writeString("abc", s); }, "03 00 00 00 61 62 63",
         7},
        {"empty string", [](Event& e, std::streambuf& s) { e.writeString("", s); }, "00 00 00 00", 4},
        {"int -2", [](Event& e, std::streambuf& s) { e.writeInt(-2, s); }, "fe ff ff ff", 4},
        {"char", [](Event& e, std::streambuf& s) { e.writeChar('A', s); }, "41", 1},
        {"double 1.0", [](Event& e, std::streambuf& s) { e.writeDouble(1.0, s); }, "00 00 00 00 00 00 f0 3f",
         8},
    };
    for (const auto& c : cases) {
        // A new event for each case, since the byte count accumulates over writes.
        Event event;
        std::stringbuf buffer;
        c.write(event, buffer);
        EXPECT_EQ(hex(bytesOf(buffer)), c.bytes) << c.what;
        EXPECT_EQ(event.byteCount(), c.count) << c.what;
    }
}

TEST(Serializer, MixedWritesReadBack) {
    Event writer;
    std::stringbuf buffer;
    writer.writeDouble(2.5, buffer);
    writer.writeInt(42, buffer);
    writer.writeVector(Vec3d(1, -2, 3.25), buffer);
    // The result is the running total of 45, not the 9 bytes of this string (4 for the length, 5
    // for the text).
    EXPECT_EQ(writer.writeString("hello", buffer), 8 + 4 + 24 + 9);
    writer.writeChar('z', buffer);
    EXPECT_EQ(writer.byteCount(), 8 + 4 + 24 + 9 + 1);

    Event reader;
    double d = 0;
    std::int32_t i = 0;
    Vec3d v;
    std::string s;
    char c = 0;
    // The bytes carry no type marks, so the reads must follow the order of the writes.
    EXPECT_TRUE(reader.readDouble(d, buffer));
    EXPECT_TRUE(reader.readInt(i, buffer));
    EXPECT_TRUE(reader.readVector(v, buffer));
    EXPECT_TRUE(reader.readString(s, buffer));
    EXPECT_TRUE(reader.readChar(c, buffer));
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(v, Vec3d(1, -2, 3.25));
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(c, 'z');
    EXPECT_TRUE(reader.wasRead());
    EXPECT_EQ(reader.byteCount(), 0);         // reads do not count
    EXPECT_FALSE(reader.readChar(c, buffer)); // the stream is used up
}

TEST(Serializer, StringCutAtZeroByte) {
    // The size 9 is given because the data holds zero bytes. The literal is split so that the
    // letters a and b are not taken as further digits of the hex escape.
    std::stringbuf buffer(std::string("\x05\x00\x00\x00"
                                      "ab\0cd",
                                      9));
    Event reader;
    std::string s;
    EXPECT_TRUE(reader.readString(s, buffer));
    EXPECT_EQ(s, "ab");
}

TEST(Serializer, BadStringLengthFailsCleanly) {
    // The lengths are -1, then 16 with only 3 bytes behind it, then 2147483647 with none, and last
    // a length field of 2 bytes instead of 4.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"negative", std::string("\xff\xff\xff\xff"
                                 "abc",
                                 7)},
        {"longer than the data", std::string("\x10\x00\x00\x00"
                                             "abc",
                                             7)},
        {"huge", std::string("\xff\xff\xff\x7f", 4)},
        {"short length field", std::string("\x03\x00", 2)},
    };
    for (const auto& c : cases) {
        std::stringbuf buffer(c.bytes);
        Event reader;
        std::string s = "unchanged";
        EXPECT_FALSE(reader.readString(s, buffer)) << c.what;
        EXPECT_EQ(s, "unchanged") << c.what;
    }
}
