// make_table_names <schema.ini> <TableNames.h>: writes the table name constants of the schema,
// leaving an unchanged header untouched so that nothing rebuilds for a schema comment.

#include "tools/tables/TableNamesHeader.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads in binary mode so that main can compare the old header byte for byte. False means the file
// could not be opened, and content is then unchanged; an empty file gives true and an empty
// string.
bool readWhole(const char* path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    content = text.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_table_names <schema.ini> <TableNames.h>\n");
        return 2;
    }
    std::string schema;
    if (!readWhole(argv[1], schema)) {
        std::fprintf(stderr, "make_table_names: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string header;
    try {
        // Runs before the output is opened, so a schema error leaves the existing header as it
        // was.
        header = TableNamesHeader::fromSchema(schema);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_table_names: %s: %s\n", argv[1], error.what());
        return 1;
    }
    std::string before;
    // A header that cannot be opened, as on a first build, counts as different and is written.
    if (readWhole(argv[2], before) && before == header) {
        return 0;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << header;
    // The flush brings out write errors while the exit code can still report them; a failed open
    // shows up here as well.
    if (!out.flush()) {
        std::fprintf(stderr, "make_table_names: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
