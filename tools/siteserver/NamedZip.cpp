/*
 * Writes the listed files into a new deflated archive, each under the name its entry gives. The
 * first failure ends the loop, yet the archive is closed before that failure is thrown.
 */
#include "tools/siteserver/NamedZip.h"

#include "platform/WholeFile.h"

#include <minizip/zip.h>

#include <stdexcept>

namespace siteserver {

void zipNamedFiles(const std::vector<NamedZipEntry>& entries, const std::filesystem::path& archive) {
    zipFile zip = zipOpen64(archive.string().c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create " + archive.string());
    }
    // Kept as text instead of being thrown inside the loop, because a throw there would skip
    // zipClose and leak the handle.
    std::string failure;
    for (const NamedZipEntry& entry : entries) {
        const auto bytes = platform::fs::readFile(entry.file.string());
        zip_fileinfo info {};
        if (!bytes) {
            failure = "cannot read " + entry.file.string();
        } else if (zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK ||
                   zipWriteInFileInZip(zip, bytes->data(), static_cast<unsigned>(bytes->size())) != ZIP_OK ||
                   zipCloseFileInZip(zip) != ZIP_OK) {
            failure = "cannot write " + entry.name + " into " + archive.string();
        }
        if (!failure.empty()) {
            break;
        }
    }
    // zipClose stands first in the condition so that it runs after a failed entry too; its own
    // error counts only when nothing failed earlier.
    if (zipClose(zip, nullptr) != ZIP_OK && failure.empty()) {
        failure = "cannot close " + archive.string();
    }
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
}

} // namespace siteserver
