#pragma once
// Reading a whole file into memory: the one reader behind the tables, settings, signatures,
// sounds and the other files the program takes in at once.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace platform::fs {

// The bytes of the file at path (taken as written: resolve data paths first); nothing when it
// cannot be opened or read, or when it holds more than maxBytes.
std::optional<std::string> readFile(const std::string& path,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace platform::fs
