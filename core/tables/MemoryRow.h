#pragma once
// A row of a table that lives in memory only: the table's columns from the schema, every value
// empty but those given. Characters made for one game (the opponent's, the demo's) stand on such rows.

#include "core/tables/DbTable.h"

#include <initializer_list>
#include <string>
#include <utility>

DbTable memoryRow(const char* table, std::initializer_list<std::pair<const char*, std::string>> values);
