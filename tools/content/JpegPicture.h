#pragma once
// Writing the generators' pictures as the JPEG files the program shows.

#include "platform/gfx/Image.h"

#include <filesystem>

namespace jpegpicture {

// The colour channels only; throws std::runtime_error "cannot write <path>" on failure.
void save(const platform::gfx::Image& image, const std::filesystem::path& path, int quality = 90);

} // namespace jpegpicture
