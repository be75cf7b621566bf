/*
 * Generates the text of a C++ header from the text of a schema. readTables goes through the schema
 * line by line and collects tables with their columns and group titles, throwing through fail at
 * the first line it cannot accept; fromSchema then prints the list in schema order. Since reading
 * is finished before printing starts, a bad schema yields an exception and no partial header.
 */
#include "tools/tables/TableNamesHeader.h"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::string_view groupMark = "----";

constexpr std::string_view headerTop =
    "#pragma once\n"
    "// The names of the tables of the text database and of their columns, grouped by table, in the\n"
    "// order of \"schema.ini\". Column names compare ignoring case, so LevelID and LEVELID name the same "
    "kind.\n"
    "// Written by tools/tables/make_table_names from content/schema.ini at build time: edit the schema.\n"
    "\n"
    "namespace db {\n";

// The result is a view into text, so it lives no longer than the characters behind it. Text of
// blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isIdentifier(std::string_view name) {
    // The casts to unsigned char matter here and below: the cctype functions are undefined for
    // negative values, which a plain char can hold for non-ASCII bytes.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
        return false;
    }
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') {
            return false;
        }
    }
    return true;
}

// The column number of a key "Col<n>" (any case), or 0 for any other key.
int columnNumber(std::string_view key) {
    // Four characters are the least that can hold "Col" and one digit, so a bare "Col" is no
    // column key.
    if (key.size() < 4 || std::tolower(static_cast<unsigned char>(key[0])) != 'c' ||
        std::tolower(static_cast<unsigned char>(key[1])) != 'o' ||
        std::tolower(static_cast<unsigned char>(key[2])) != 'l') {
        return 0;
    }
    int number = 0;
    for (const char c : key.substr(3)) {
        // The limit is tested before the next digit is added, so number stays at 10009 or less and
        // cannot overflow however long the key is. "Col12" goes 1, then 12; "Col0" gives 0 and so
        // counts as no column.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0 || number > 1000) {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

struct Table {
    std::string name;
    std::string group; // the group this table opens, if any
    std::vector<std::string> columns;
};

[[noreturn]] void fail(int lineNumber, const std::string& what) {
    throw std::runtime_error("schema.ini line " + std::to_string(lineNumber) + ": " + what);
}

std::vector<Table> readTables(std::string_view schema) {
    std::vector<Table> tables;
    // Holds a group title until the next section line takes it; a second title before that
    // replaces the first.
    std::string pendingGroup;
    int lineNumber = 0;
    while (!schema.empty()) {
        const auto lineEnd = schema.find('\n');
        const std::string_view line = trimmed(schema.substr(0, lineEnd));
        // A last line without a line end uses up all that is left, which ends the loop.
        schema.remove_prefix(lineEnd == std::string_view::npos ? schema.size() : lineEnd + 1);
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        if (line.front() == ';') {
            const std::string_view text = trimmed(line.substr(1));
            // The length must exceed 8 so that the two marks cannot overlap. "---- Users ----" has
            // 15 characters; the 7 between the marks, " Users ", are trimmed to "Users".
            if (text.size() > 2 * groupMark.size() && text.starts_with(groupMark) &&
                text.ends_with(groupMark)) {
                pendingGroup = trimmed(text.substr(groupMark.size(), text.size() - 2 * groupMark.size()));
            }
            continue;
        }
        if (line.front() == '[') {
            const auto close = line.find(']');
            // For "[Users]" the bracket closes at 6, so 5 characters from position 1 are taken.
            // Without a "]" the rest of the line is the name.
            const std::string_view name =
                trimmed(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            if (!isIdentifier(name)) {
                fail(lineNumber, "the table name \"" + std::string(name) + "\" is no identifier");
            }
            tables.push_back({std::string(name), std::move(pendingGroup), {}});
            // A moved-from string has no guaranteed content, so it is emptied explicitly;
            // otherwise the next table might open a group too.
            pendingGroup.clear();
            continue;
        }
        const auto equals = line.find('=');
        // Keys ahead of the first section belong to no table, and this test also keeps
        // tables.back() below from being called on an empty list.
        if (tables.empty() || equals == std::string_view::npos) {
            continue;
        }
        const int number = columnNumber(trimmed(line.substr(0, equals)));
        if (number == 0) {
            continue;
        }
        Table& table = tables.back();
        // Columns must arrive as 1, 2, 3 and so on: after two columns only Col3 passes, and a
        // second Col2 or a Col4 throws.
        if (number != static_cast<int>(table.columns.size()) + 1) {
            // The tables read Col1, Col2, ... up to the first gap and take the first of a repeated key.
            fail(lineNumber, "column " + std::to_string(number) + " of table " + table.name +
                                 " follows column " + std::to_string(table.columns.size()));
        }
        std::string_view value = trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            // Quotes go before the name is cut at the space, so "UserID Long" in quotes gives
            // UserID. A value without a space is taken whole.
            value = value.substr(1, value.size() - 2);
        }
        const std::string_view name = value.substr(0, value.find(' '));
        if (!isIdentifier(name)) {
            fail(lineNumber, "the column name \"" + std::string(name) + "\" of table " + table.name +
                                 " is no identifier");
        }
        table.columns.emplace_back(name);
    }
    return tables;
}

} // namespace

std::string TableNamesHeader::fromSchema(std::string_view schema) {
    std::string header(headerTop);
    for (const Table& table : readTables(schema)) {
        if (!table.group.empty()) {
            header += "\n// ---- " + table.group + " ----\n";
        }
        // A table Users with the column UserID becomes namespace Users holding TABLE[] = "Users"
        // and UserID[] = "UserID".
        header += "\nnamespace " + table.name + " {\n";
        header += "inline constexpr char TABLE[] = \"" + table.name + "\";\n";
        for (const std::string& column : table.columns) {
            header += "inline constexpr char " + column + "[] = \"" + column + "\";\n";
        }
        header += "} // namespace " + table.name + "\n";
    }
    header += "\n} // namespace db\n";
    return header;
}
