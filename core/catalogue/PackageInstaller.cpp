/*
 * Unpacks character and series packages, puts their files into the installation, and packs a
 * character up again for exchange. installPackage works in a temporary folder and leaves the table
 * work to receivers of the events it sends. placeWubFiles copies the files during such an event
 * and sets descriptorPath, which LocalDb needs to fill the event's rows, so it must run before
 * LocalDb handles the same event. Failures that end an operation are thrown as ErrorEv.
 */
#include "core/catalogue/PackageInstaller.h"

#include "core/archive/UnzipArchive.h"
#include "core/archive/ZipArchive.h"
#include "core/catalogue/FolderName.h"
#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/catalogue/WubType.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/RootFolders.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include "platform/CodeSignature.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"
#include "platform/TemporaryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t errorCode = 1;

[[noreturn]] void fail(const std::string& message) {
    throw ErrorEv(message, "", errorCode);
}

// File operations take the resolved path, while messages keep the path as it was built.
std::string onDisk(const std::string& path) {
    return platform::fs::resolvePath(path);
}

// The extension is passed without its dot and compared with what follows the last one, so
// "Cat.2.WUB" has the extension "WUB". A name without a dot never matches.
bool hasExtension(const std::string& name, const std::string& extension) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && platform::fs::equalsIgnoringCase(name.substr(dot + 1), extension);
}

struct FolderEntry {
    std::string name;
    bool isFolder {false};
};

// The entries of a folder in byte order of their names ("." and ".." are never listed).
std::vector<FolderEntry> listFolder(const std::string& folder, std::error_code& error) {
    // If the listing breaks off, the entries read so far are returned and error is set, so a
    // caller that needs the full list must test it.
    std::vector<FolderEntry> entries;
    for (fs::directory_iterator it(onDisk(folder), error), end; !error && it != end; it.increment(error)) {
        // Kept apart from error so that an entry whose kind cannot be read is listed as a file
        // instead of ending the loop.
        std::error_code statusError;
        entries.push_back({it->path().filename().string(), it->is_directory(statusError)});
    }
    // Directory iteration has no fixed order; sorting makes the choice of the first descriptor
    // repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// Copies a file, replacing the target; failures throw "Cannot copy %s, error: %d".
void copyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(onDisk(from), onDisk(to), fs::copy_options::overwrite_existing, error);
    if (error) {
        fail("Cannot copy " + from + ", error: " + std::to_string(error.value()));
    }
}

// Reads the leading digits of text; none gives 0.
int leadingNumber(const std::string& text) {
    int n = 0;
    for (const char c : text) {
        // The limit keeps n within a 32-bit int: at most 100000000 is multiplied once more, giving
        // 1000000009 at the highest. Further digits are ignored.
        if (c < '0' || c > '9' || n > 100000000) {
            break;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

PackageInstaller::PackageInstaller(EventTarget& sender) : m_sender(sender) {}

void PackageInstaller::send(Event& event) {
    sendFromRoot(m_sender, event);
}

// The steps depend on their order: unpack, announce bundled series packages, choose the
// descriptor, convert pictures, add the character, run the update library. An exception in any
// step skips the rest.
void PackageInstaller::installPackage(const std::string& packagePath) {
    // Made in the working folder; removed with its content when the installation ends, however it ends.
    const platform::fs::TemporaryFolder temporary(PackageInstaller::temporaryFolderPrefix);
    if (!temporary.exists()) {
        fail("Cannot create directory " + temporary.path());
    }
    const std::string& folder = temporary.path();

    const std::string copy = platform::fs::joinPath(folder, fileNameOf(packagePath));
    copyFile(packagePath, copy);
    {
        // The copy lies in the same folder its entries are extracted to, so it shows up in later
        // listings; placeWubFiles passes it over by its extension.
        UnzipArchive archive(onDisk(copy));
        if (!archive.isOpen()) {
            fail("Cannot open " + copy);
        }
        extractAll(archive.handle(), folder, false);
    }

    std::error_code error;
    // Sent before AddWUBEv, so that receivers have dealt with a bundled series by the time the
    // character is added.
    for (const FolderEntry& entry : listFolder(folder, error)) {
        if (!entry.isFolder && hasExtension(entry.name, seriesPackageExtension)) {
            OpenSeriesPackageEv open(platform::fs::joinPath(folder, entry.name));
            send(open);
        }
    }

    std::string descriptor;
    // The first descriptor in byte order is taken, so capitals come first: "B.WUB" is chosen
    // before "a.WUB".
    for (const FolderEntry& entry : listFolder(folder, error)) {
        if (!entry.isFolder && hasExtension(entry.name, descriptorExtension)) {
            descriptor = entry.name;
            break;
        }
    }
    if (descriptor.empty()) {
        fail("Error " + std::to_string(error ? error.value() : fileNotFoundCode) +
             " when trying to search for a WUB file in a package");
    }

    // Done before AddWUBEv because the files are copied out of this folder while that event is
    // handled. Without installed graphics the pictures stay as they came.
    if (WubGraphics* graphics = WubGraphics::installed()) {
        graphics->convertPictures(folder);
    }

    AddWUBEv add(folder, descriptor);
    // The four tables are opened here so that all receivers work on the same rows of one event.
    add.dedu.emplace(db::DEDU::TABLE, "");
    add.wubType.emplace(db::WUBTYPES::TABLE, "");
    add.series.emplace(db::SERIES::TABLE, "");
    add.popData.emplace(db::POPDATA::TABLE, "");
    send(add);

    // Looked for while the package's own copy is still there, not in the type folder, where an
    // older library of the same name would have been kept.
    runUpdateLibrary(folder);
    // The installed descriptor stays: the character's file path names it, and a plain name was
    // only ever used when no other character had it.
}

// Runs the package's library only after its signature has been verified. Apart from a missing
// file, which is normal and returns silently, a library that fails the check or does not load is
// logged, and the installation still counts as done.
void PackageInstaller::runUpdateLibrary(const std::string& folder) {
    const std::optional<std::string> file = platform::DynamicLibrary::fileFor(folder, updateLibraryName);
    std::error_code error;
    if (!file || !fs::is_regular_file(*file, error)) {
        return;
    }
    GlobalControl* root = GlobalControl::current();
    const platform::SignatureCheck check = root != nullptr
                                               ? platform::checkSignature(*file, root->profile())
                                               : platform::checkSignature(*file, platform::Profile());
    if (check != platform::SignatureCheck::Verified) {
        logError(std::string(updateLibraryName) +
                 " of the package was not run: " + platform::describe(check));
        return;
    }
    // The object lives to the end of the method, so the library is still loaded while execute
    // runs.
    const platform::DynamicLibrary library(folder, updateLibraryName);
    if (!library.isLoaded()) {
        logError(std::string(updateLibraryName) + " could not be loaded: " + library.error());
        return;
    }
    if (traceEnabled()) {
        traceLine(updateLibraryName);
    }
    using Execute = void (*)();
    if (auto execute = reinterpret_cast<Execute>(library.symbol(updateLibraryExport))) {
        execute();
    }
}

// DIRNAME is read from the descriptor in the package because the event's rows are filled only
// later, from the descriptorPath set at the end of this method.
void PackageInstaller::placeWubFiles(AddWUBEv& event) {
    const std::string& folder = event.folder;
    const std::string install = installFolder();
    const IniFile descriptor(platform::fs::joinPath(folder, event.descriptorName));
    const std::string dirName = descriptor.readString(db::WUBTYPES::TABLE, db::WUBTYPES::DIRNAME, "");
    // Checked before the folder is made, so a refused package leaves no trace in the installation.
    if (!staysInFolder(dirName)) {
        const std::string line = "Package descriptor " + event.descriptorName + ": [WUBTYPES] DIRNAME \"" +
                                 dirName + "\" leaves the installation folder; nothing was installed";
        logError(line);
        fail(line);
    }
    const std::string typeFolder = platform::fs::joinPath(install, dirName);
    makeDir(typeFolder);

    std::error_code error;
    const std::vector<FolderEntry> entries = listFolder(folder, error);
    if (error) {
        fail("error " + std::to_string(error.value()) + " when trying to search for a WUB file");
    }
    std::string installed;
    for (const FolderEntry& entry : entries) {
        // Only the package's top level is installed.
        if (entry.isFolder || hasExtension(entry.name, characterPackageExtension)) {
            continue;
        }
        const std::string source = platform::fs::joinPath(folder, entry.name);
        if (hasExtension(entry.name, descriptorExtension)) {
            // Other descriptors of the package are not installed.
            if (entry.name != event.descriptorName) {
                continue;
            }
            std::string target = platform::fs::joinPath(install, entry.name);
            // A descriptor of the same name belongs to another character, so it is never
            // overwritten; the new one gets a number, "Cat.WUB" becoming "Cat.2.WUB".
            if (fs::exists(onDisk(target), error)) {
                target = numberedName(install, entry.name);
            }
            copyFile(source, target);
            installed = target;
            continue;
        }
        const std::string target = platform::fs::joinPath(typeFolder, entry.name);
        // Files already in the type folder are kept, so another character of the same type does
        // not replace them.
        if (!fs::exists(onDisk(target), error)) {
            copyFile(source, target);
        }
    }
    event.descriptorPath = installed;
}

// Returns the path with one more than the highest number in use. With "Cat.WUB" and "Cat.3.WUB"
// present, the first is too short for the pattern, the second gives 3, and the result ends in
// "Cat.4.WUB". With no numbered file it is "Cat.2.WUB"; gaps are not filled.
std::string PackageInstaller::numberedName(const std::string& folder, const std::string& name) {
    const std::string stem = name.substr(0, name.find('.'));
    const std::string suffix = std::string(".") + descriptorExtension;
    int highest = 1;
    std::error_code error;
    for (const FolderEntry& entry : listFolder(folder, error)) {
        // The pattern stem.*.WUB, compared ignoring case like the folder listing it stands for.
        const std::string& candidate = entry.name;
        // The length test has to come first: it keeps the subtraction in the last test from
        // wrapping below zero.
        if (candidate.size() < stem.size() + 1 + suffix.size() ||
            !platform::fs::equalsIgnoringCase(candidate.substr(0, stem.size() + 1), stem + ".") ||
            !platform::fs::equalsIgnoringCase(candidate.substr(candidate.size() - suffix.size()), suffix)) {
            continue;
        }
        const std::string withoutExtension = candidate.substr(0, candidate.size() - suffix.size());
        const std::size_t dot = withoutExtension.find('.', 1);
        if (dot != std::string::npos) {
            highest = std::max(highest, leadingNumber(withoutExtension.substr(dot + 1)));
        }
    }
    return platform::fs::joinPath(folder, stem) + "." + std::to_string(highest + 1) + suffix;
}

void PackageInstaller::installSeriesPackage(const std::string& packagePath) {
    {
        // The block destroys the archive object before the package is removed below, since Windows
        // normally refuses to delete a file that is still open.
        UnzipArchive archive(onDisk(packagePath));
        if (!archive.isOpen()) {
            fail("Cannot open " + packagePath);
        }
        extractAll(archive.handle(), onDisk(installFolder()), false);
    }
    std::error_code error;
    // A package that cannot be deleted is no failure, as its content is already installed.
    fs::remove(onDisk(packagePath), error);
}

void PackageInstaller::packWubForExchange(ExchangeDeduEv& event) {
    Wub* wub = event.wub;
    if (wub == nullptr || wub->type() == nullptr) {
        return;
    }
    const std::string folder = wub->type()->getFolder();
    const std::string package = platform::fs::joinPath(folder, exchangePackageName);
    std::error_code error;
    // The old package lies in the folder listed next and would otherwise be packed into the new
    // one.
    fs::remove(onDisk(package), error);

    // The files of the type folder itself; sub-folders are no part of a package.
    std::vector<std::string> files;
    for (const FolderEntry& entry : listFolder(folder, error)) {
        if (!entry.isFolder) {
            files.push_back(platform::fs::joinPath(folder, entry.name));
        }
    }
    // The descriptor lies outside the type folder, so it is added by itself. zipFiles drops its
    // number, so "Cat.2.WUB" travels as "Cat.WUB".
    files.push_back(wub->filePath());
    zipFiles(files, package);
    event.packagePath = package;
    const auto size = fs::file_size(onDisk(package), error);
    event.byteLength = error ? 0 : static_cast<std::int32_t>(size);
}
