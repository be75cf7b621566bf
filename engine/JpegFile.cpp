#include "engine/JpegFile.h"

#include "core/settings/Log.h"
#include "platform/MessageBox.h"
#include "platform/WholeFile.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    std::string* failure {nullptr};
    // Warnings before the pixels are decoded are left to the library, as before.
    bool decoding {false};
    // The data ran out, which a single-scan file survives when nothing more was needed.
    bool ended {false};
};

void errorExit(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, message);
    platform::messageBox(message, "JPEG Error");
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (corrupt data the library can go on with) are not shown. Data that ends before the
// last pixel is the exception: the library would fill the rest with grey, so the decode fails.
// The end of the file alone does not tell, as the last bits of a complete scan may already be
// read, except in a file of several scans, where whole scans may be missing; the decoder asking
// for bits that are not there does.
void emitMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    const int code = info->err->msg_code;
    if (level >= 0 || !errors->decoding || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) {
        return;
    }
    const auto* decompress = reinterpret_cast<const jpeg_decompress_struct*>(info);
    const bool severalScans =
        decompress->progressive_mode || decompress->comps_in_scan < decompress->num_components;
    if (code == JWRN_JPEG_EOF && !errors->ended) {
        errors->ended = true;
        char message[JMSG_LENGTH_MAX] = {};
        (*info->err->format_message)(info, message);
        errors->failure->assign(message);
        if (!severalScans) {
            return;
        }
    }
    if (code == JWRN_HIT_MARKER && !errors->ended) {
        char message[JMSG_LENGTH_MAX] = {};
        (*info->err->format_message)(info, message);
        errors->failure->assign(message);
    }
    std::longjmp(errors->jump, 1);
}

// Everything the jump may skip lives outside this function, so no destructor is passed over.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, const std::uint8_t* data,
                std::size_t size, std::vector<std::uint8_t>& rgb, int& width, int& height,
                std::uint64_t pixelLimit) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(info.image_width) * info.image_height;
    const std::string sizeText = std::to_string(info.image_width) + " x " + std::to_string(info.image_height);
    if (pixels > pixelLimit) {
        *errors.failure = "picture of " + sizeText + " pixels is above the " + std::to_string(pixelLimit) +
                          " pixels a picture may have";
        return false;
    }
    if (pixels > size * JpegFile::maxPixelsPerByte) {
        *errors.failure =
            "picture of " + sizeText + " pixels is more than its " + std::to_string(size) + " bytes can hold";
        return false;
    }
    info.out_color_space = JCS_RGB;
    errors.decoding = true;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        return false;
    }
    // Rows are added as they are decoded, so data that stops early costs only what it gave.
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 3;
    rgb.reserve(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        rgb.resize(rowBytes * (info.output_scanline + 1));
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
                      int& height, std::string* failure, std::uint64_t pixelLimit) {
    rgb.clear();
    std::string why;
    if (failure == nullptr) {
        failure = &why;
    }
    failure->clear();
    if (data == nullptr || size == 0) {
        return false;
    }
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = emitMessage;
    errors.failure = failure;
    const bool ok = decodeInto(info, errors, data, size, rgb, width, height, pixelLimit);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        rgb.clear();
        rgb.shrink_to_fit();
    } else {
        failure->clear();
    }
    return ok;
}

bool JpegFile::readFile(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    const std::optional<std::string> bytes = platform::fs::readFile(path);
    if (!bytes) {
        return false;
    }
    std::string failure;
    const bool ok = decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), rgb, width,
                           height, &failure);
    if (!ok && !failure.empty()) {
        logError("in JpegFile::readFile " + failure + " " + path);
    }
    return ok;
}
