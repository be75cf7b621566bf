// Word wrapping for a width, with each character one unit wide.
#include "hub/drawing/WrappedText.h"

#include <gtest/gtest.h>

namespace {

TEST(WrappedText, BreaksAtSpacesToFitTheWidth) {
    const auto measure = [](const std::string& s) { return static_cast<int>(s.size()); };
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 100, {"one two three"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"enormousword fits", 5, {"enormousword", "fits"}}, // a long word stands alone, uncut
        {"first\nsecond line", 100, {"first", "second line"}},
        {"a\r\n\nb", 10, {"a", "", "b"}}, // CR LF and an empty paragraph
        {"  spaced   out  ", 100, {"spaced out"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawing::wrapWords(c.text, c.width, measure), c.lines)
            << '"' << c.text << "\" in " << c.width;
    }
}

} // namespace
