/*
 * Checks a parser that takes one JSON object whose values are strings, and the quoting function
 * that writes such strings. Accepted texts are compared with an expected map and refused ones must
 * give an empty result. Quoted texts are put back through the parser and must return unchanged.
 */
#include "platform/web/FlatJson.h"

#include <gtest/gtest.h>

using platform::web::FlatObject;
using platform::web::jsonString;
using platform::web::parseFlatObject;

namespace {

TEST(FlatJson, ReadsObjectsOfStrings) {
    const struct {
        const char* text;
        FlatObject expected;
    } cases[] = {
        {"{}", {}},
        {" { \"a\" : \"1\" ,\n\"b\":\"\" } ", {{"a", "1"}, {"b", ""}}},
        {R"({"e":"q\"b\\s\/n\nr\rt\tb\bf\f"})", {{"e", "q\"b\\s/n\nr\rt\tb\bf\f"}}},
        {R"({"u":"\u00fc\u05d4\u20AC"})", {{"u", "\xC3\xBC\xD7\x94\xE2\x82\xAC"}}},
        {R"({"pair":"\ud83d\ude00"})", {{"pair", "\xF0\x9F\x98\x80"}}},
        {R"({"lone":"\ud83dx\ude00"})", {{"lone", "\xEF\xBF\xBDx\xEF\xBF\xBD"}}},
        {"{\"raw\":\"\xD7\x94\xC3\xBC\"}", {{"raw", "\xD7\x94\xC3\xBC"}}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseFlatObject(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(FlatJson, RefusesAnythingElse) {
    for (const char* text : {"", "[]", "\"a\"", "{", "{\"a\"}", "{\"a\":1}", "{\"a\":\"1\",}",
                             "{\"a\":\"1\"} x", "{\"a\":\"1\"}{}", "{\"a\":\"1\",\"a\":\"2\"}", "{'a':'1'}",
                             "{\"a\":\"\\x\"}", "{\"a\":\"\\u12\"}", "{\"a\":\"\\u12G4\"}",
                             "{\"a\":\"line\nbreak\"}", "{\"a\":{\"b\":\"c\"}}", "{\"a\":\"unterminated}"}) {
        EXPECT_FALSE(parseFlatObject(text)) << text;
    }
}

TEST(FlatJson, QuotesWhatItReadsBack) {
    const std::string texts[] = {
        "plain",    "q\"b\\s", "ctl\x01\x1f\n\t\x7f", "\xD7\x94\xC3\xBC", "sep\xE2\x80\xA8 and \xE2\x80\xA9",
        "</script>"};
    for (const auto& text : texts) {
        const std::string quoted = jsonString(text);
        EXPECT_EQ(quoted.find('\n'), std::string::npos);
        // These bytes are U+2028, which older JavaScript takes as a line end inside a string
        // literal, so it must leave jsonString escaped.
        EXPECT_EQ(quoted.find("\xE2\x80\xA8"), std::string::npos);
        const auto parsed = parseFlatObject("{\"k\":" + quoted + "}");
        ASSERT_TRUE(parsed) << quoted;
        EXPECT_EQ(parsed->at("k"), text);
    }
}

} // namespace
