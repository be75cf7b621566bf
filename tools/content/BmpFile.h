#pragma once
// Writing the generators' pictures as the BMP files the program reads.

#include "platform/gfx/Image.h"

#include <filesystem>

namespace bmpfile {

// Throws std::runtime_error "cannot write <path>" when the file cannot be written.
void save(const platform::gfx::Image& image, const std::filesystem::path& path);

} // namespace bmpfile
