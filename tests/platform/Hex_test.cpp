/*
 * Checks hex encoding and decoding of byte strings against fixed texts, then sends all 256 byte
 * values through encode, decode and digitValue.
 */
#include "platform/Hex.h"

#include <gtest/gtest.h>

namespace hex = platform::hex;

TEST(Hex, EncodesTwoDigitsPerByteInTheCaseAsked) {
    // The explicit length is needed because the first byte is zero: without it the string would
    // end there and be empty.
    const std::string bytes("\x00\x0f\x10\x7f\x80\xab\xff", 7);
    EXPECT_EQ(hex::encode(bytes), "000f107f80abff");
    EXPECT_EQ(hex::encode(bytes, hex::Case::Upper), "000F107F80ABFF");
    EXPECT_EQ(hex::encode(""), "");
    std::string text = "%";
    hex::appendByte(text, 0xD7, hex::Case::Upper);
    EXPECT_EQ(text, "%D7");
}

TEST(Hex, DecodesEitherCaseAndRefusesAnythingElse) {
    EXPECT_EQ(hex::decode("000f107F80ABff"), std::string("\x00\x0f\x10\x7f\x80\xab\xff", 7));
    EXPECT_EQ(hex::decode(""), std::string());
    for (const char* bad : {"0", "abc", "0g", "g0", " 0", "0x", "-1"}) {
        EXPECT_FALSE(hex::decode(bad).has_value()) << bad;
    }
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        const std::string lower = hex::encode(one);
        EXPECT_EQ(hex::decode(lower), one);
        // The second digit carries the low four bits: 0xAB encodes to "ab", and 'b' gives 11.
        EXPECT_EQ(hex::digitValue(lower[1]), c & 0xF);
    }
    EXPECT_EQ(hex::digitValue('G'), -1);
    EXPECT_EQ(hex::digitValue('/'), -1);
}
