#pragma once
// Character and series packages are zip archives: creating one from a list of files and
// extracting every entry of an open archive into a folder, with failures thrown as ErrorEv.

#include <minizip/unzip.h>

#include <cstdint>
#include <string>
#include <vector>

// Read and write blocks, and the entry-name buffer of extraction (names must be shorter).
constexpr std::size_t zipBlockSize = 8192;
constexpr std::size_t zipEntryNameBufferSize = 256;

// Creates archivePath (replacing any file of that name) with one deflated entry per listed file,
// in list order. The entry name is the file name; a descriptor "base.N.WUB" is stored as
// "base.WUB".
void zipFiles(const std::vector<std::string>& paths, const std::string& archivePath);

// One entry of zipEntries: its name inside the archive ("/" between folders) and the file it holds.
struct ZipEntry {
    std::string name;
    std::string path;
};

// Creates archivePath (replacing any file of that name) with one deflated entry per listed file,
// named as given, in list order (a series package keeps "Series/x.ini" that way).
void zipEntries(const std::vector<ZipEntry>& entries, const std::string& archivePath);

// Extracts every entry of the open archive, from the current one on, into destination. Entries
// whose names would leave destination ("..", absolute, drive letter) refuse the whole archive
// before anything is written.
void extractAll(unzFile archive, const std::string& destination, bool withoutPaths);

// Extracts the entry the handle stands on into destination; a folder entry creates the folder.
void extractCurrentFile(unzFile archive, const std::string& destination, bool withoutPaths);

// Creates the folder and every missing folder above it.
void makeDir(const std::string& path);

// The file's last-write time as the DOS date (high 16 bits) and time (low 16 bits) of a zip
// entry, in local time. False, with dosDateTime untouched, when the file does not exist.
[[nodiscard]] bool fileDosTime(const std::string& path, std::uint32_t& dosDateTime);

// The entry name zipFiles stores for a listed path.
std::string zipEntryName(const std::string& path);

// True when the entry name stays inside the destination folder.
bool isSafeZipEntryName(const std::string& name);
