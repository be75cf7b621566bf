// The table name constants as written from a schema: their shape, and the schemas the writer
// refuses because the tables would read them differently from the constants.

#include "tools/tables/TableNamesHeader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// The input mixes line endings, key case and quoting on purpose, and the expected text shows none
// of it. Only the first word of a column's value becomes a name: "ID Text" gives ID. The Note line
// leaves no trace, while the section comment is carried over.
TEST(TableNamesHeader, WritesANamespacePerTableInSchemaOrderWithItsGroup) {
    const std::string header = TableNamesHeader::fromSchema("; Columns of every table.\n"
                                                            "\n"
                                                            "; ---- Catalogue tables ----\n"
                                                            "\n"
                                                            "[DEDU]\r\n"
                                                            "Col1=ID Text\r\n"
                                                            "col2 = \"FILENAME Text\"\r\n"
                                                            "Note=not a column\r\n"
                                                            "\n"
                                                            "[new_PopData]\n"
                                                            "Col1=SUBJECT\n");
    EXPECT_EQ(header.substr(0, 13), "#pragma once\n");
    const std::string body = header.substr(header.find("namespace db {"));
    EXPECT_EQ(body, "namespace db {\n"
                    "\n"
                    "// ---- Catalogue tables ----\n"
                    "\n"
                    "namespace DEDU {\n"
                    "inline constexpr char TABLE[] = \"DEDU\";\n"
                    "inline constexpr char ID[] = \"ID\";\n"
                    "inline constexpr char FILENAME[] = \"FILENAME\";\n"
                    "} // namespace DEDU\n"
                    "\n"
                    "namespace new_PopData {\n"
                    "inline constexpr char TABLE[] = \"new_PopData\";\n"
                    "inline constexpr char SUBJECT[] = \"SUBJECT\";\n"
                    "} // namespace new_PopData\n"
                    "\n"
                    "} // namespace db\n");
}

TEST(TableNamesHeader, RefusesASchemaTheTablesWouldReadOtherwise) {
    const struct {
        const char* what;
        const char* schema;
        const char* named; // in the error text
    } cases[] = {
        {"a gap in the numbers", "[T]\nCol1=A\nCol3=C\n", "line 3"},
        {"a repeated number", "[T]\nCol1=A\nCol2=B\nCol2=C\n", "line 4"},
        {"a column name that is no identifier", "[T]\nCol1=A-B\n", "line 2"},
        {"an empty column name", "[T]\nCol1=\n", "line 2"},
        {"a table name that is no identifier", "[T 1]\nCol1=A\n", "line 1"},
    };
    for (const auto& c : cases) {
        // The message is needed as well as the type, hence a catch instead of EXPECT_THROW. An
        // accepted schema adds a failure without stopping the loop, but an exception of another
        // type ends the test.
        try {
            TableNamesHeader::fromSchema(c.schema);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}
