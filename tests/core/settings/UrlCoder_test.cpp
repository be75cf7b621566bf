/*
 * Covers UrlCoder, which percent-codes text when built for Hebrew and passes it through unchanged
 * for the other languages tried here. Coding works on bytes, so a letter of two UTF-8 bytes
 * becomes two percent groups. The last test sends all 256 byte values through both directions;
 * only white space changes.
 */
#include "core/settings/UrlCoder.h"

#include <gtest/gtest.h>

TEST(UrlCoder, OnlyHebrewCodes) {
    for (const char* language : {"HEBREW", "hebrew", "Hebrew"}) {
        const UrlCoder coder(language);
        EXPECT_EQ(coder.encode("a b"), "a+b") << language;
        EXPECT_EQ(coder.decode("a+b"), "a b") << language;
    }
    // The trailing space in "HEBREW " is not trimmed, so that name does not switch coding on.
    for (const char* language : {"ENGLISH", "", "HEBREW "}) {
        const UrlCoder coder(language);
        EXPECT_EQ(coder.encode("a b-%"), "a b-%") << language;
        EXPECT_EQ(coder.decode("a+b%41"), "a+b%41") << language;
    }
}

TEST(UrlCoder, EncodesEveryByteButLettersAndDigits) {
    const UrlCoder coder("HEBREW");
    EXPECT_EQ(coder.encode("\xE9"), "%E9");
    EXPECT_EQ(coder.encode("-"), "%2D");
    EXPECT_EQ(coder.encode("Az09_.~&="), "Az09%5F%2E%7E%26%3D");
    EXPECT_EQ(coder.encode("\t\n\v\f\r "), "++++++");
    // Hebrew letters travel as their UTF-8 bytes.
    EXPECT_EQ(coder.encode("\xd7\xa9\xd7\x9c"), "%D7%A9%D7%9C");
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(coder.encode(std::string("a\0b", 3)), "a%00b");
}

TEST(UrlCoder, DecodesPercentPairsAndKeepsBrokenOnes) {
    const UrlCoder coder("hebrew");
    EXPECT_EQ(coder.decode("%e9"), "\xE9");
    EXPECT_EQ(coder.decode("%E9"), "\xE9");
    EXPECT_EQ(coder.decode("ab%4"), "ab%4");
    EXPECT_EQ(coder.decode("ab%"), "ab%");
    // An invalid pair is copied as it stands and decoding goes on after it, so %41 still becomes
    // A.
    EXPECT_EQ(coder.decode("%zz%41"), "%zzA");
    EXPECT_EQ(coder.decode("%D7%A9%D7%9C"), "\xd7\xa9\xd7\x9c");

    const std::string all = [] {
        std::string bytes;
        for (int b = 0; b < 256; ++b) {
            bytes += static_cast<char>(b);
        }
        return bytes;
    }();
    const std::string back = coder.decode(coder.encode(all));
    ASSERT_EQ(back.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool space = std::string_view("\t\n\v\f\r ").find(all[i]) != std::string_view::npos;
        // Encoding turns six white space characters into +, which decodes to a space.
        EXPECT_EQ(back[i], space ? ' ' : all[i]) << i;
    }
}
