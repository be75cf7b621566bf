// Queries as the program's pages send them: split at "&" and every further "?", keys in any case,
// form-decoded values, the last repeat winning.

#include "tools/siteserver/QueryParams.h"

#include <gtest/gtest.h>

#include <optional>

namespace siteserver {
namespace {

TEST(QueryParams, ReadsTheProgramsQueries) {
    struct Case {
        const char* query;
        const char* key;
        std::optional<std::string> value;
    };
    const char* factoryStart = "u_id=a&password=b?u_id=a&password=b&starterPack=yes";
    const Case cases[] = {
        {factoryStart, "u_id", "a"},
        {factoryStart, "password", "b"},
        {factoryStart, "starterPack", "yes"},
        {factoryStart, "STARTERPACK", "yes"},
        {"u_id=first?nn=3&U_ID=second", "u_id", "second"},
        {"u_id=first?nn=3&U_ID=second", "nn", "3"},
        // Hebrew values arrive URL-coded; "+" is a space, "%XX" any byte.
        {"u_id=%D7%90%D7%91+x%2By", "u_id", "\xD7\x90\xD7\x91 x+y"},
        {"TYPE=WBTQWL&offer=L-alice-1", "type", "WBTQWL"},
        {"x=1=2", "x", "1=2"},
        {"bad=%zz%4", "bad", "%zz%4"},
        {"flag&other=1", "flag", ""},
        {"=orphan&&a=1&", "a", "1"},
        {"=orphan&&a=1&", "", std::nullopt},
        {"a=1", "b", std::nullopt},
        {"", "a", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QueryParams::parse(c.query).get(c.key), c.value) << c.query << " / " << c.key;
    }
}

TEST(QueryParams, KeepsEveryItemInRequestOrder) {
    const QueryParams query = QueryParams::parse("a=1?b=2&a=3");
    const std::vector<std::pair<std::string, std::string>> expected {{"a", "1"}, {"b", "2"}, {"a", "3"}};
    EXPECT_EQ(query.items(), expected);
}

} // namespace
} // namespace siteserver
