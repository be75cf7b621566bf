/*
 * Compares two names byte by byte after folding A to Z, so "Pod1" equals "POD1"; different lengths
 * never match.
 */
#include "arena/world/EntityName.h"

#include <algorithm>

bool sameEntityName(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}
