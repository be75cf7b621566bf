// The state file's JSON: what the server writes it reads back unchanged, and damaged text is
// refused rather than half read.

#include "tools/siteserver/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace siteserver {
namespace {

TEST(Json, WritesAndReadsBackEveryKindOfValue) {
    Json document;
    // The text mixes characters that JSON has to escape (quote, backslash, control characters)
    // with the raw UTF-8 bytes of a Hebrew letter.
    document["text"] = "quote \" backslash \\ line\r\n tab\t bell\x07 hebrew \xD7\x90";
    document["number"] = 12345678;
    document["fraction"] = 0.25;
    document["negative"] = -3;
    document["flags"] = Json::Array {Json(true), Json(false), Json()};
    document["nested"]["empty"] = Json::Object();
    document["nested"]["list"] = Json::Array {Json("a"), Json(Json::Array())};

    const std::string text = document.dump();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    // The comma right after the digits rules out forms such as "12345678.0" or "1.23457e+07".
    EXPECT_NE(text.find("\"number\":12345678,"), std::string::npos) << text;
    const auto back = Json::parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, document);
    EXPECT_EQ((*back)["nested"]["list"].asArray().size(), 2u);
    // A missing key can be looked up further without failing, and the chain ends in the caller's
    // fallback.
    EXPECT_EQ((*back)["absent"]["deeper"].asString("fallback"), "fallback");
}

TEST(Json, ReadsEscapesOtherWritersUse) {
    const auto value = Json::parse(" { \"a\" : \"\\u00e4\\ud83d\\ude00\\/\" , \"b\" : [ 1e3 , -0.5 ] } ");
    ASSERT_TRUE(value.has_value());
    // The surrogate pair joins into one code point: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four
    // bytes in UTF-8.
    EXPECT_EQ((*value)["a"].asString(), "\xC3\xA4\xF0\x9F\x98\x80/");
    EXPECT_EQ((*value)["b"].asArray()[0].asNumber(), 1000);
    EXPECT_EQ((*value)["b"].asArray()[1].asNumber(), -0.5);
}

TEST(Json, RefusesDamagedText) {
    const std::string deep(100, '[');
    const char* damaged[] = {"",       "{",       "[1,]",      "{\"a\" 1}", "{\"a\":1,}", "tru",
                             "\"open", "\"\\x\"", "\"\\u12\"", "1 2",       "{} x",       "{1:2}"};
    for (const char* text : damaged) {
        EXPECT_FALSE(Json::parse(text).has_value()) << text;
    }
    // The brackets balance, so only the depth of 100 can cause the refusal.
    EXPECT_FALSE(Json::parse(deep + std::string(100, ']')).has_value()) << "nesting beyond the limit";
}

} // namespace
} // namespace siteserver
