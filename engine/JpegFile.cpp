#include "engine/JpegFile.h"

#include "platform/MessageBox.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, message);
    platform::messageBox(message, "JPEG Error");
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (corrupt data the library can go on with) are not shown.
void outputMessage(j_common_ptr) {}

// Everything the jump may skip lives outside this function, so no destructor is passed over.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, const std::uint8_t* data,
                std::size_t size, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    if (static_cast<std::uint64_t>(info.image_width) * info.image_height > JpegFile::maxPixels) {
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 3;
    rgb.assign(rowBytes * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            return false;
        }
    }
    jpeg_finish_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    return true;
}

} // namespace

bool JpegFile::decode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgb, int& width,
                      int& height) {
    rgb.clear();
    if (data == nullptr || size == 0) {
        return false;
    }
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = outputMessage;
    const bool ok = decodeInto(info, errors, data, size, rgb, width, height);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        rgb.clear();
    }
    return ok;
}

bool JpegFile::readFile(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), rgb, width, height);
}
