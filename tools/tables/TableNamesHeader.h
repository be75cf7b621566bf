#pragma once
// Turns the text of "schema.ini" into the text of core/tables/TableNames.h: one namespace per
// table with TABLE and a constant per column, so that the schema is the one list of names.

#include <string>
#include <string_view>

class TableNamesHeader {
public:
    // Sections are tables, Col1, Col2, ... their columns (the name is the value up to the first
    // space); a comment line "; ---- Title ----" opens a group of tables. Throws
    // std::runtime_error, naming the line, for a schema the tables would read differently from
    // the header: a column number out of order or repeated, or a name that is no identifier.
    static std::string fromSchema(std::string_view schema);
};
