// Hub texts: the lookup's text where it has one, the English text otherwise.
#include "hub/app/HubText.h"

#include <gtest/gtest.h>

TEST(HubText, LookupTextOrEnglish) {
    // Knows a single id and answers an empty string for the others, which is how a lookup reports
    // that it has no text.
    const HubText::Lookup table = [](const std::string& id) {
        return id == HubText::wubsNumber ? std::string("Dedus dans la collection") : std::string();
    };
    struct Case {
        const char* id;
        HubText::Lookup lookup;
        std::string expected;
    };
    // An empty answer and a null lookup both fall back to the English text. An id without English
    // text gives an empty string, with or without a lookup.
    const Case cases[] = {
        {HubText::wubsNumber, table, "Dedus dans la collection"},
        {HubText::wubsNumber, [](const std::string&) { return std::string(); }, "Dedus in your collection"},
        {HubText::wubsNumber, nullptr, "Dedus in your collection"},
        {"NOSUCHTEXT", nullptr, ""},
        {"NOSUCHTEXT", table, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HubText::get(c.id, c.lookup), c.expected) << c.id;
    }
}
