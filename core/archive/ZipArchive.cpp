/*
 * Writes zip archives from files on disk and extracts them again through minizip, turning every
 * reported failure into a thrown ErrorEv. Packing runs from zipFiles, which derives the entry
 * names, to zipEntries, which streams each file through one reused block into its entry. Unpacking
 * runs from extractAll, which checks all names first, to extractCurrentFile, which writes the
 * entry the handle stands on. The unzip handle belongs to the caller and its current position is
 * shared state: the helpers read it or move it on. Guard objects close files, entries and the new
 * archive when an exception leaves midway.
 */
#include "core/archive/ZipArchive.h"

#include "core/events/ErrorEv.h"

#include "platform/FileStatus.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <minizip/zip.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace {

constexpr std::int32_t errorCode = 1;
constexpr std::int32_t noMemoryCode = 0;
constexpr unsigned folderMode = 0755;

// DOS dates count years from 1980 in seven bits and seconds in steps of two.
constexpr int dosFirstYear = 1980;
constexpr int dosLastYear = dosFirstYear + 127;

// Being noreturn, it lets allocateBlock end in a catch without a return value. Callers pass a code
// only to report something other than the general error.
[[noreturn]] void fail(std::string message, std::int32_t code = errorCode) {
    throw ErrorEv(std::move(message), {}, code);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFile = std::unique_ptr<std::FILE, FileCloser>;

// Closing through the deleter only happens on error paths; the normal path closes explicitly
// and checks the result.
int closeFile(CFile& file) {
    // Releasing first keeps the deleter from closing the same file a second time. The file must
    // still be open, since fclose takes no null pointer.
    return std::fclose(file.release());
}

struct ZipCloser {
    void operator()(void* archive) const { zipClose(archive, nullptr); }
};
using ZipWriter = std::unique_ptr<void, ZipCloser>;

// Closes the entry being written, or the entry being read, when an error leaves midway.
class OpenZipEntry {
public:
    explicit OpenZipEntry(zipFile archive) : m_archive(archive) {}
    OpenZipEntry(const OpenZipEntry&) = delete;
    OpenZipEntry& operator=(const OpenZipEntry&) = delete;
    ~OpenZipEntry() {
        if (m_archive != nullptr) {
            zipCloseFileInZip(m_archive);
        }
    }
    // The member is cleared before the library call, so the destructor does nothing afterwards,
    // even when this close reports an error.
    int close() { return zipCloseFileInZip(std::exchange(m_archive, nullptr)); }

private:
    zipFile m_archive {nullptr};
};

class OpenUnzipEntry {
public:
    explicit OpenUnzipEntry(unzFile archive) : m_archive(archive) {}
    OpenUnzipEntry(const OpenUnzipEntry&) = delete;
    OpenUnzipEntry& operator=(const OpenUnzipEntry&) = delete;
    ~OpenUnzipEntry() {
        if (m_archive != nullptr) {
            unzCloseCurrentFile(m_archive);
        }
    }
    int close() { return unzCloseCurrentFile(std::exchange(m_archive, nullptr)); }

private:
    unzFile m_archive {nullptr};
};

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Entry names may carry backslashes, which are ordinary file name characters on POSIX systems; as
// slashes they separate folders.
std::string withSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

std::vector<char> allocateBlock() {
    try {
        return std::vector<char>(zipBlockSize);
    } catch (const std::bad_alloc&) {
        fail("Error allocating memory\n", noMemoryCode);
    }
}

// The name of the entry the handle stands on. Names that do not fit the buffer are refused
// rather than cut, since a cut name is a different file.
std::string currentEntryName(unzFile archive) {
    unz_file_info info {};
    char name[zipEntryNameBufferSize] = {};
    const int result = unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        fail("error " + std::to_string(result) + " with zipfile in unzGetCurrentFileInfo\n");
    }
    if (info.size_filename >= sizeof(name)) {
        fail("error: zip entry name longer than " + std::to_string(zipEntryNameBufferSize - 1) +
             " characters\n");
    }
    // The name ends at the first zero byte, so one embedded in the stored name shortens the
    // result.
    return std::string(name, ::strnlen(name, info.size_filename));
}

void refuseUnsafe(const std::string& entryName) {
    if (!isSafeZipEntryName(entryName)) {
        fail("error: zip entry " + entryName + " would be written outside the destination folder\n");
    }
}

void goToNextEntry(unzFile archive) {
    const int result = unzGoToNextFile(archive);
    if (result != UNZ_OK) {
        fail("error " + std::to_string(result) + " with zipfile in unzGoToNextFile\n");
    }
}

// Reads every name from the current entry on before anything is written, so that one bad
// entry leaves the destination untouched; the handle is put back where it stood.
void checkEntryNames(unzFile archive, uLong entryCount) {
    // An empty archive has no current entry, and asking for its name would be reported as an
    // error.
    if (entryCount == 0) {
        return;
    }
    unz_file_pos start {};
    unzGetFilePos(archive, &start);
    for (uLong i = 0; i < entryCount; ++i) {
        refuseUnsafe(currentEntryName(archive));
        // No step after the last entry: the library answers it with an end-of-list code, which
        // goToNextEntry would throw.
        if (i + 1 < entryCount) {
            goToNextEntry(archive);
        }
    }
    unzGoToFilePos(archive, &start);
}

} // namespace

// Keeps only what follows the last separator, and for names ending in exactly ".WUB" also drops
// all between the first dot and that extension. So "dir/Foo.3.WUB" becomes "Foo.WUB", undoing the
// number an installed descriptor may have received, while "a.b.txt" stays as it is. The comparison
// is case-sensitive, so "Foo.3.wub" keeps its number.
std::string zipEntryName(const std::string& path) {
    std::string name = path;
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string::npos) {
        name = path.substr(separator + 1);
    }
    const auto lastDot = name.rfind('.');
    if (lastDot != std::string::npos && name.compare(lastDot + 1, std::string::npos, "WUB") == 0) {
        name = name.substr(0, name.find('.')) + ".WUB";
    }
    return name;
}

// Refuses a leading separator, a drive letter such as "C:", and any path part that is exactly
// "..". Thus "a/../b" and "a\\.." fail, while "a..b" passes because its dots are only part of a
// longer name. An empty name passes.
bool isSafeZipEntryName(const std::string& name) {
    if (!name.empty() && isSeparator(name.front())) {
        return false;
    }
    // The cast matters because isalpha is undefined for negative char values, which bytes above
    // 127 can be.
    const bool driveLetter =
        name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
    if (driveLetter) {
        return false;
    }
    std::string::size_type start = 0;
    while (start <= name.size()) {
        auto end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Packs the local modification time into the DOS layout, with the date in the upper 16 bits. For
// 2024-03-15 13:45:30 the date is 44<<9 | 3<<5 | 15 = 0x586F and the time 13<<11 | 45<<5 | 15 =
// 0x6DAF, giving 0x586F6DAF. Returns false and leaves the output untouched when the time can't be
// read.
bool fileDosTime(const std::string& path, std::uint32_t& dosDateTime) {
    const std::optional<std::int64_t> modified =
        platform::fs::modificationTime(platform::fs::resolvePath(path));
    if (!modified) {
        return false;
    }
    const auto seconds = static_cast<std::time_t>(*modified);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    int year = local.tm_year + 1900;
    // Years outside 1980 to 2107 would spill out of the seven bits, so they are clamped to the
    // first or last moment that can be stored.
    if (year < dosFirstYear) {
        local = std::tm {};
        local.tm_mon = 0;
        local.tm_mday = 1;
        year = dosFirstYear;
    } else if (year > dosLastYear) {
        local = std::tm {};
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 58;
        year = dosLastYear;
    }
    const std::uint32_t date =
        static_cast<std::uint32_t>(((year - dosFirstYear) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const std::uint32_t time =
        static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    dosDateTime = (date << 16) | time;
    return true;
}

// Tries the whole path first, which is enough when the parent exists. Otherwise it creates each
// prefix in turn: for "a/b/c" that is "a", "a/b" and "a/b/c".
void makeDir(const std::string& path) {
    std::string folder = withSlashes(path);
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty()) {
        return;
    }
    folder = platform::fs::resolvePath(folder);
    if (platform::fs::makeFolder(folder, folderMode) == 0) {
        return;
    }
    // Starting at 1 skips the empty prefix before a leading slash, and running to size() inclusive
    // covers the full path as the last prefix.
    for (std::string::size_type i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') {
            continue;
        }
        const std::string sofar = folder.substr(0, i);
        // An existing folder is expected here, both for the parents and when the first attempt
        // failed because the whole path was already there.
        if (const int error = platform::fs::makeFolder(sofar, folderMode); error != 0 && error != EEXIST) {
            fail("couldn't create directory " + sofar + "\n");
        }
    }
}

void zipFiles(const std::vector<std::string>& paths, const std::string& archivePath) {
    std::vector<ZipEntry> entries;
    entries.reserve(paths.size());
    for (const std::string& path : paths) {
        entries.push_back({zipEntryName(path), path});
    }
    zipEntries(entries, archivePath);
}

void zipEntries(const std::vector<ZipEntry>& entries, const std::string& archivePath) {
    // An archive already at this path is replaced, not extended.
    ZipWriter archive(zipOpen(platform::fs::resolvePath(archivePath).c_str(), APPEND_STATUS_CREATE));
    if (!archive) {
        fail("error opening " + archivePath + "\n");
    }
    std::vector<char> block = allocateBlock();
    for (const auto& [name, path] : entries) {
        zip_fileinfo info {};
        std::uint32_t dosDateTime = 0;
        if (!fileDosTime(path, dosDateTime)) {
            dosDateTime = 0; // an unreadable time is stored as none; the entry itself still goes in
        }
        info.dosDate = dosDateTime;
        if (zipOpenNewFileInZip(archive.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK) {
            fail("error in opening " + archivePath + " in zipfile\n");
        }
        // Declared after the archive and before the file, so unwinding closes the file, then the
        // entry, then the archive.
        OpenZipEntry entry(archive.get());
        CFile file(std::fopen(platform::fs::resolvePath(path).c_str(), "rb"));
        if (!file) {
            fail("error in opening " + path + " file to be ziped\n");
        }
        for (;;) {
            const std::size_t count = std::fread(block.data(), 1, block.size(), file.get());
            // A short block is normal only at the end of the file; anywhere else it means a read
            // error. An empty file gives count 0 at once and becomes an entry without data.
            if (count < block.size() && !std::feof(file.get())) {
                fail("error in reading " + path + "\n");
            }
            if (count == 0) {
                break;
            }
            if (zipWriteInFileInZip(archive.get(), block.data(), static_cast<unsigned>(count)) < 0) {
                fail("error in writing " + name + " in the zipfile\n");
            }
        }
        if (closeFile(file) != 0) {
            fail("error in closeing " + path + " on the disk\n");
        }
        if (entry.close() != ZIP_OK) {
            fail("error in closing " + name + " in the zipfile\n");
        }
    }
    // The central directory is written by this close, so its result decides whether the archive is
    // complete. Releasing first prevents a second close by the deleter.
    if (zipClose(archive.release(), nullptr) != ZIP_OK) {
        fail("error in closing the zipfile\n");
    }
}

// Writes the current entry below destination and leaves the handle on it; moving on is the
// caller's task. With withoutPaths, "a/b/x.txt" lands as "x.txt" directly in destination, so
// entries sharing a last name overwrite each other.
void extractCurrentFile(unzFile archive, const std::string& destination, bool withoutPaths) {
    const std::string entryName = currentEntryName(archive);
    std::vector<char> block = allocateBlock();
    // Repeated although extractAll has checked every name, because this function can also be
    // called by itself.
    refuseUnsafe(entryName);

    const auto separator = entryName.find_last_of("/\\");
    const std::string shortName =
        separator == std::string::npos ? entryName : entryName.substr(separator + 1);
    // A name ending in a separator stands for a folder and has no data to extract.
    if (shortName.empty()) {
        if (!withoutPaths) {
            makeDir(platform::fs::joinPath(destination, entryName, '/'));
        }
        return;
    }

    const std::string writeName = withoutPaths ? shortName : entryName;
    int result = unzOpenCurrentFile(archive);
    if (result != UNZ_OK) {
        fail("error " + std::to_string(result) + " with zipfile in unzOpenCurrentFile\n");
    }
    OpenUnzipEntry entry(archive);

    const std::string target = platform::fs::joinPath(destination, withSlashes(writeName), '/');
    CFile file(std::fopen(platform::fs::resolvePath(target).c_str(), "wb"));
    // An archive need not list a folder before the files in it, so a failed open is retried once
    // after creating the entry's folder.
    if (!file && !withoutPaths && separator != std::string::npos) {
        makeDir(platform::fs::joinPath(destination, entryName.substr(0, separator), '/'));
        file.reset(std::fopen(platform::fs::resolvePath(target).c_str(), "wb"));
    }
    if (!file) {
        fail("error opening " + target + "\n");
    }

    for (;;) {
        const int count = unzReadCurrentFile(archive, block.data(), static_cast<unsigned>(block.size()));
        if (count < 0) {
            fail("error " + std::to_string(count) + " with zipfile in unzReadCurrentFile");
        }
        if (count == 0) {
            break;
        }
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(count), file.get()) !=
            static_cast<std::size_t>(count)) {
            fail("error in writing extracted file");
        }
    }
    // Buffered bytes reach the disk only here, so a failing close is a failing write.
    if (closeFile(file) != 0) {
        fail("error in writing extracted file");
    }
    // Once all data has been read, this close also reports a checksum mismatch, so damaged content
    // shows up only here, with the file already written.
    result = entry.close();
    if (result != UNZ_OK) {
        fail("error " + std::to_string(result) + " with zipfile in unzCloseCurrentFile");
    }
}

// Expects the handle on the first entry, where opening leaves it, because the steps are counted
// from the current position. A refused name stops everything before the first write; a later error
// leaves the files extracted so far in place.
void extractAll(unzFile archive, const std::string& destination, bool withoutPaths) {
    unz_global_info info {};
    const int result = unzGetGlobalInfo(archive, &info);
    if (result != UNZ_OK) {
        fail("error " + std::to_string(result) + " with zipfile in unzGetGlobalInfo \n");
    }
    checkEntryNames(archive, info.number_entry);
    for (uLong i = 0; i < info.number_entry; ++i) {
        extractCurrentFile(archive, destination, withoutPaths);
        if (i + 1 < info.number_entry) {
            goToNextEntry(archive);
        }
    }
}
