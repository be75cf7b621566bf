/*
 * Turns one type row into a scrambled package by a fixed chain: choose the row, write its
 * descriptor, zip that, scramble the archive. chooseType leaves the table standing on the chosen
 * row, and the naming and descriptor steps read that row, so nothing may move the table in
 * between. The steps throw on failure, and build turns whatever they throw into the result's text,
 * a log line and one report. Paths are joined with backslashes and go through resolvePath before
 * std::filesystem sees them.
 */
#include "online/packages/WubPackageBuilder.h"

#include "core/archive/ZipArchive.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"
#include "online/packages/BuilderRandom.h"
#include "online/packages/PackageFileError.h"
#include "online/packages/WubDescriptorWriter.h"
#include "online/packages/WubIdGenerator.h"
#include "online/packages/WubTypePicker.h"
#include "platform/FileStatus.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr unsigned folderMode = 0755;

// Either separator counts; the empty check comes first because back() on an empty string is
// undefined.
bool endsWithSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

std::string systemText(int error) {
    std::string text = std::system_category().message(error);
    // Systems word an unknown code differently, or not at all, so both cases get one form with the
    // code in hex: 123 ends in "0x7b".
    if (text.empty() || text.rfind("Unknown error", 0) == 0) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "Unknown error, code = 0x%x", static_cast<unsigned>(error));
        text = buffer;
    }
    return text;
}

// A type row names files inside the installation: a name that could climb out of its folder
// (or that this system's separator would split differently) is refused before anything is written.
void refuseEscapingName(const char* column, const std::string& name) {
    // ".." is matched anywhere, so "a..b" is refused too. A backslash passes, because it is the
    // separator nameWubPackageFiles cuts at.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        throw Exception(std::string("Refused ") + column + " \"" + name + "\" of the character type");
    }
}

} // namespace

WubPackageBuilder::WubPackageBuilder(PackageBuildSettings settings) : m_settings(std::move(settings)) {
    if (!m_settings.now) {
        m_settings.now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    }
    if (!m_settings.draw) {
        // Holds its own copy of now rather than this, so the function stays valid if the builder
        // is copied or moved. The clock must be filled in before this point, or an empty function
        // would be copied.
        m_settings.draw = [now = m_settings.now] { return BuilderRandom::draw(now()); };
    }
}

int WubPackageBuilder::draw() const {
    return m_settings.draw();
}

void WubPackageBuilder::progress(int percent) const {
    if (m_settings.progress) {
        m_settings.progress(percent);
    }
}

void WubPackageBuilder::reportFailure(const std::string& text) const {
    if (m_settings.reportFailure) {
        m_settings.reportFailure(text);
        return;
    }
    platform::messageBox(text, failureCaption, platform::MessageBoxButtons::Ok,
                         platform::MessageBoxIcon::None);
}

// Either way types is left on the row to build. The drawing branch may also delete rows from the
// table, through the picker's first-run removal; a given id skips the picker and so its level and
// rarity rules.
std::string WubPackageBuilder::chooseType(DbTable& types, const std::string& typeId) {
    if (typeId.empty()) {
        WubTypePicker picker(m_settings.now, m_settings.draw, m_settings.level, m_settings.profileFolder);
        picker.pick(types);
        return types.getField(db::SERVERWUBTYPES::TYPEID).substr(0, maxTypeIdLength);
    }
    if (typeId.size() > maxTypeIdLength) {
        throw Exception("Type id longer than " + std::to_string(maxTypeIdLength) + " characters: " + typeId);
    }
    types.selectWhere(db::SERVERWUBTYPES::TYPEID, typeId);
    // Building from whatever row the table happens to stand on would give the wrong character.
    if (!types.fetchNext()) {
        throw Exception(std::string("No WUB present in wubtypes with ") + db::SERVERWUBTYPES::TYPEID + ":" +
                        typeId);
    }
    return typeId;
}

WubPackageBuilder::PackageFiles WubPackageBuilder::nameWubPackageFiles(const std::string& folder,
                                                                       const DbTable& types) {
    const std::string attributeFile = types.getField(db::SERVERWUBTYPES::ATTRFNAME);
    refuseEscapingName(db::SERVERWUBTYPES::ATTRFNAME, attributeFile);
    refuseEscapingName(db::SERVERWUBTYPES::DIRNAME, types.getField(db::SERVERWUBTYPES::DIRNAME));
    // With no backslash, npos + 1 wraps to 0 and the whole name is kept. "Cats\Tom.atr" gives
    // "Tom", and so the descriptor "Tom.WUB".
    std::string base = attributeFile.substr(attributeFile.find_last_of('\\') + 1);
    if (const auto dot = base.find_last_of('.'); dot != std::string::npos) {
        base.erase(dot);
    }
    // Reached by an empty name, one ending in a backslash, or one with nothing before its only
    // dot, such as ".atr"; the descriptor would be called just ".WUB".
    if (base.empty()) {
        throw Exception(std::string("Refused ") + db::SERVERWUBTYPES::ATTRFNAME + " \"" + attributeFile +
                        "\" of the character type");
    }
    PackageFiles files;
    files.descriptor = folder + base + ".WUB";
    files.toZip = {files.descriptor};
    files.archive = folder + archiveName;
    return files;
}

void WubPackageBuilder::makeFolder(const std::string& packageFolder) {
    std::string folder = packageFolder;
    while (endsWithSeparator(folder)) {
        folder.pop_back();
    }
    const std::string resolved = platform::fs::resolvePath(folder);
    std::error_code ignored;
    if (resolved.empty() || std::filesystem::is_directory(resolved, ignored)) {
        return;
    }
    // Each missing folder on the way, as the system's "create directory" call would need.
    for (std::size_t i = 1; i <= resolved.size(); ++i) {
        // Stops at each '/' and at the end: "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4.
        // Starting at 1 skips the leading '/'.
        if (i < resolved.size() && resolved[i] != '/') {
            continue;
        }
        const int error = platform::fs::makeFolder(resolved.substr(0, i), folderMode);
        // A parent that already exists is expected. For the last part EEXIST passes only if a
        // folder is there, for instance one made since the check above; a plain file of that name
        // fails the build.
        if (error != 0 && (error != EEXIST || i == resolved.size())) {
            if (error == EEXIST && std::filesystem::is_directory(resolved, ignored)) {
                return;
            }
            throw Exception("Creating Directory Failed:" + folder + " " + systemText(error));
        }
    }
}

void WubPackageBuilder::writeWubPackageFiles(const DbTable& types, const std::string& packageFolder,
                                             PackageBuildResult& result) {
    makeFolder(packageFolder);
    const PackageFiles files = nameWubPackageFiles(packageFolder, types);
    // The keys are set into whatever file is there: one left from an earlier build of the type
    // would otherwise keep pop-up rows the new character does not have.
    const std::string descriptor = platform::fs::resolvePath(files.descriptor);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(descriptor, ignored)) {
        std::filesystem::remove(descriptor, ignored);
    }
    WubIdGenerator ids(m_settings.dataFolder, m_settings.draw);
    WubDescriptorWriter writer(files.descriptor, m_settings.dataFolder, m_settings.keyPause,
                               PackageBuildSettings::keyWriteRetries);
    // The id is recorded in SERVERWUBS before the descriptor is written, so a later failure leaves
    // that id used up. characterId is set only if the descriptor was written, but a failed zip or
    // scramble leaves it filled: callers must go by built.
    result.characterId = writer.writeWubFile(types, ids);
    progress(37);
    zipFiles(files.toZip, files.archive);
}

PackageBuildResult WubPackageBuilder::build(const std::string& typeId, const std::string& packageFolder) {
    PackageBuildResult result;
    result.typeId = typeId;
    std::string folder = packageFolder;
    if (!endsWithSeparator(folder)) {
        folder += '\\';
    }
    // The table is opened inside the try as well, so a failure to open it is reported like the
    // others. PackageFileError needs its own handler to keep the file name in the text; other
    // exception types become "General Error".
    try {
        DbTable types(db::SERVERWUBTYPES::TABLE, m_settings.dataFolder);
        progress(15);
        result.typeId = chooseType(types, typeId);
        progress(25);
        writeWubPackageFiles(types, folder, result);
        const std::string archive = folder + archiveName;
        result.packagePath = folder + packageName;
        progress(50);
        // An old package left in place must not pass for this one when the scrambler cannot write.
        const std::string package = platform::fs::resolvePath(result.packagePath);
        std::error_code ignored;
        std::filesystem::remove(package, ignored);
        // Made again by the next build when a crash cuts this one short: no flush to disk.
        EncryptorDecryptor(archive, result.packagePath, EncryptorDecryptor::Durability::Unflushed).encrypt();
        // The file's presence is what counts as success here, so this check has to follow both the
        // removal and the scrambling.
        if (!std::filesystem::exists(package, ignored)) {
            throw PackageFileError(result.packagePath);
        }
        result.built = true;
        return result;
    } catch (const Exception& e) {
        result.errorText = e.text();
    } catch (const PackageFileError& e) {
        result.errorText = e.text();
    } catch (...) {
        result.errorText = "General Error";
    }
    // All three handlers meet here. The text is cut to 255 characters before it is logged, shown
    // and answered, so the three agree, and the path is cleared so that a failed result names no
    // package.
    result.errorText = result.errorText.substr(0, maxErrorLength);
    result.packagePath.clear();
    logError("Local package builder: " + result.errorText);
    reportFailure(result.errorText);
    return result;
}

bool WubPackageBuilder::buildWubPackage(std::string& typeId, const std::string& packageFolder,
                                        std::string& errorText) {
    const PackageBuildResult result = build(typeId, packageFolder);
    // Written back on failure too: once a type has been drawn, a caller that tries again with the
    // same variable builds that type instead of drawing a new one.
    typeId = result.typeId;
    errorText = result.errorText;
    return result.built;
}
