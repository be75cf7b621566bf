#pragma once
// The rows of one table of the built demo installation, each as column name → value, for the
// tests that check the installation's content.

#include "core/tables/DbTable.h"

#include <map>
#include <string>
#include <vector>

namespace demotest {

using Row = std::map<std::string, std::string>;

inline std::vector<Row> rowsOf(const std::string& folder, const std::string& table) {
    DbTable t(table, folder);
    std::vector<Row> rows;
    t.selectWhere("", "");
    while (t.fetchNext()) {
        Row row;
        for (std::size_t i = 0; i < static_cast<std::size_t>(t.columnCount()); ++i) {
            row[t.nameAt(i)] = t.valueAt(i);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace demotest
