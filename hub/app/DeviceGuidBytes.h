#pragma once
// A device GUID's text ("{6D3A4F1E-2C5B-4E7A-9F0D-1B8C3E5A7D20}") as the 16 bytes a game event
// carries it in: the first three groups little-endian, the last eight bytes in order.

#include <array>
#include <cstdint>
#include <string>

// All zero for text that is not a GUID in braces.
std::array<std::uint8_t, 16> deviceGuidBytes(const std::string& text);
