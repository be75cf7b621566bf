/*
 * Fills the row by column name, so a given name the schema lacks is silently dropped.
 */
#include "core/tables/MemoryRow.h"

DbTable memoryRow(const char* table, std::initializer_list<std::pair<const char*, std::string>> values) {
    DbTable row(table, "");
    row.clearValues();
    for (const auto& [column, value] : values) {
        row.setField(column, value);
    }
    return row;
}
