// String literals read from the middle of a text: where reading stops matters to both readers
// that share them (the page bridge's objects and the site server's state file).
#include "platform/JsonString.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonString, ReadsOneLiteralAndStopsAfterItsClosingQuote) {
    const struct {
        std::string_view text;
        std::size_t at;
        std::string value;
        std::size_t next;
    } cases[] = {
        {R"({"k":"v","w":1})", 1, "k", 4},
        {R"({"k":"v","w":1})", 5, "v", 8},
        {R"(["a\"b", 2])", 1, "a\"b", 7},
        // A high surrogate before an escape that is no low one: the second escape stands alone.
        {R"("\ud83d\u0041")", 0,
         "\xEF\xBF\xBD"
         "A",
         14},
    };
    for (const auto& c : cases) {
        std::size_t at = c.at;
        const auto value = platform::json::readString(c.text, at);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(at, c.next) << c.text;
    }
}

TEST(JsonString, RefusesWhatIsNoLiteral) {
    for (const std::string_view text : {R"(x"a")", R"("a)", "\"a\nb\"", R"("\q")", R"("\u00")", ""}) {
        std::size_t at = 0;
        EXPECT_FALSE(platform::json::readString(text, at).has_value()) << text;
    }
}

TEST(JsonString, QuotedTextReadsBackTheSame) {
    for (const std::string text :
         {std::string(), std::string("plain"), std::string("\"\\/\b\f\n\r\t\x01\x7F"),
          std::string("\xD7\x90\xE2\x80\xA8\xE2\x80\xA9\xF0\x9F\x98\x80")}) {
        const std::string quoted = platform::json::quote(text);
        EXPECT_EQ(quoted.find('\n'), std::string::npos);
        EXPECT_EQ(quoted.find("\xE2\x80\xA8"), std::string::npos) << "U+2028 ends a script line";
        std::size_t at = 0;
        EXPECT_EQ(platform::json::readString(quoted, at), text);
        EXPECT_EQ(at, quoted.size());
    }
}

} // namespace
