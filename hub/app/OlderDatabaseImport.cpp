/*
 * Copies the older installation's three tables into working files in the data folder, then merges
 * them row by row, adding only keys the current tables lack. Types go before characters, because a
 * character is accepted only when its type is already in the current types table. The ids left
 * behind collect in the summary and decide whether the older characters table is emptied at the
 * end. A failed table copy throws before any merge, while a picture, type folder or backup that
 * cannot be copied is logged and the move goes on.
 */
#include "hub/app/OlderDatabaseImport.h"

#include "core/catalogue/FolderName.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"
#include "platform/Profile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Paths joined from profile values and table names may use either separator and any case.
std::string onDisk(const std::string& path) {
    return platform::fs::resolvePath(path);
}

// Makes the target's folders as needed and replaces an existing target. A source that is missing
// or not a regular file answers false and leaves the target alone.
bool copyFile(const std::string& from, const std::string& to) {
    const std::optional<std::string> source = platform::fs::resolveExistingPath(from);
    std::error_code error;
    if (!source || !fs::is_regular_file(*source, error)) {
        return false;
    }
    const fs::path target = onDisk(to);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    // An error from making the folders needs no check of its own: the copy resets the code and
    // fails itself when the folder is not there.
    return fs::copy_file(*source, target, fs::copy_options::overwrite_existing, error) && !error;
}

// The folder with everything in it, folders made as needed, existing files replaced.
bool copyFolder(const std::string& from, const std::string& to) {
    const std::optional<std::string> source = platform::fs::resolveExistingPath(from);
    std::error_code error;
    if (!source || !fs::is_directory(*source, error)) {
        return false;
    }
    const std::string target = onDisk(to);
    fs::create_directories(target, error);
    if (error) {
        return false;
    }
    fs::copy(*source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
}

// Looks a key up by selecting on its column and fetching the first match. The selection belongs to
// the table object, so callers pass a different table from the one they are looping over.
bool find(DbTable& table, const std::string& column, const std::string& value) {
    table.selectWhere(column, value);
    return table.fetchNext();
}

// Brings a folder to a form that can be compared as text, with links and dot parts resolved. The
// weak variant also accepts a path whose last parts do not exist; on an error the merely resolved
// path is used.
std::string canonical(const std::string& folder) {
    std::error_code error;
    const fs::path path = fs::weakly_canonical(onDisk(platform::fs::withSeparator(folder, '/')), error);
    return error ? onDisk(folder) : path.lexically_normal().string();
}

} // namespace

// An empty data folder stands for the current directory. The closing separator matters because
// file names are appended to this string directly.
OlderDatabaseImport::OlderDatabaseImport(platform::Profile& profile, std::string dataFolder)
    : m_profile(profile),
      m_dataFolder(platform::fs::withSeparator(dataFolder.empty() ? "." : dataFolder, '/')) {}

std::string OlderDatabaseImport::olderFolder(const platform::Profile& profile) {
    return platform::fs::withSeparator(profile.readString(olderSection, olderFolderKey, ""), '/');
}

bool OlderDatabaseImport::isDataFolder(const std::string& folder) const {
    std::string a = canonical(folder);
    std::string b = canonical(m_dataFolder);
    // Closing separators are dropped on both sides, so "/data/" and "/data" compare equal. The
    // size check keeps the root "/" from shrinking to an empty string.
    while (a.size() > 1 && a.back() == '/') {
        a.pop_back();
    }
    while (b.size() > 1 && b.back() == '/') {
        b.pop_back();
    }
    return a == b;
}

void OlderDatabaseImport::copyTable(const std::string& from, const std::string& to, const char* what) const {
    if (!copyFile(from, to)) {
        throw Exception(std::string("CopyFile could not copy ") + what);
    }
}

OlderDatabaseImport::Summary OlderDatabaseImport::importOlderDatabase(const std::string& olderFolder) {
    const std::string older = platform::fs::withSeparator(olderFolder, '/');
    if (isDataFolder(older)) {
        // Emptying the older characters table would empty this installation's own.
        throw Exception("The older installation's folder " + older +
                        " is this installation's data folder; nothing was moved");
    }
    const std::string& data = m_dataFolder;

    copyTable(older + olderCharacters, data + copiedCharacters, "new_dedu");
    // The deciphered file becomes the table mergeCharacters reads. The enciphered copy stays
    // beside it, because the backup is made from it later.
    EncryptorDecryptor(onDisk(data + copiedCharacters), onDisk(data + db::NEW_DEDU::TABLE)).decrypt();
    copyTable(older + db::WUBTYPES::TABLE, data + db::NEW_WUBTYPES::TABLE, "new_wubtypes");
    copyTable(older + db::SERIES::TABLE, data + db::NEW_SERIES::TABLE, "new_series");

    Summary summary;
    mergeSeries(older, summary);
    mergeTypes(older, summary);
    mergeCharacters(summary);
    emptyOlderCharacters(older, summary);
    takeAccount(summary);
    // The offer reads this key before asking, so a finished import is not offered again, even when
    // some rows were left behind.
    if (!m_profile.writeInt(platform::Profile::installUS, dontAskAgainKey, 1)) {
        logError(std::string("Older installation: ") + dontAskAgainKey + " could not be stored");
    }

    traceLine("Older installation " + older + " moved: " + std::to_string(summary.seriesAdded) + " series, " +
              std::to_string(summary.typesAdded) + " types, " + std::to_string(summary.charactersAdded) +
              " characters added; " + std::to_string(summary.skippedTypes.size()) + " types and " +
              std::to_string(summary.skippedCharacters.size()) + " characters left behind\n");
    return summary;
}

void OlderDatabaseImport::mergeSeries(const std::string& older, Summary& summary) const {
    // The copied file is the older SERIES table with all five columns, whatever NEW_SERIES
    // declares for series packages.
    DbTable newSeries(db::NEW_SERIES::TABLE, m_dataFolder, db::SERIES::TABLE);
    DbTable series(db::SERIES::TABLE, m_dataFolder);
    newSeries.selectWhere("", "");
    while (newSeries.fetchNext()) {
        const std::string seriesId = newSeries.getField(db::SERIES::SERIESID);
        if (find(series, db::SERIES::SERIESID, seriesId)) {
            continue;
        }
        // Cleared before each copy so that no value of the previously added series can carry over
        // into this one.
        series.clearValues();
        series.copyValuesFrom(newSeries);
        const std::string picture = newSeries.getField(db::SERIES::BGIMAGEFNAME);
        if (!staysInFolder(picture)) {
            logError("Older installation: series " + seriesId + ": " + db::SERIES::BGIMAGEFNAME + " \"" +
                     picture + "\" leaves its folder; the series keeps the default picture");
            // This has to come after the values are copied, which would otherwise bring the
            // rejected name back.
            series.setField(db::SERIES::BGIMAGEFNAME, std::string());
        } else if (!picture.empty() && !platform::fs::resolveExistingPath(m_dataFolder + picture)) {
            // Reached only for a named picture the data folder lacks, so a picture already there
            // is kept. The series is added even when this copy fails.
            if (!copyFile(older + picture, m_dataFolder + picture)) {
                logError("Older installation: series " + seriesId + ": picture " + picture +
                         " was not copied");
            }
        }
        series.addRecord();
        ++summary.seriesAdded;
    }
}

// A type's row is added only after its folder has been copied, so a failed copy leaves no row
// without its files. The type's id then goes on the skipped list, which also keeps the older
// characters table from being emptied.
void OlderDatabaseImport::mergeTypes(const std::string& older, Summary& summary) const {
    DbTable newTypes(db::NEW_WUBTYPES::TABLE, m_dataFolder);
    DbTable types(db::WUBTYPES::TABLE, m_dataFolder);
    newTypes.selectWhere("", "");
    while (newTypes.fetchNext()) {
        const std::string typeId = newTypes.getField(db::NEW_WUBTYPES::TYPEID);
        if (find(types, db::WUBTYPES::TYPEID, typeId)) {
            continue; // the current row and folder stay as they are
        }
        const std::string folder = newTypes.getField(db::NEW_WUBTYPES::DIRNAME);
        const std::string attributes = newTypes.getField(db::NEW_WUBTYPES::ATTRFNAME);
        // Doubles as the flag: it stays empty when all went well. The names are checked first, so
        // no folder is copied under a name that was refused.
        std::string problem;
        // An empty folder name would copy the whole older installation.
        if (folder.empty() || !staysInFolder(folder) || !staysInFolder(attributes)) {
            problem = std::string(db::NEW_WUBTYPES::DIRNAME) + " \"" + folder + "\" or " +
                      db::NEW_WUBTYPES::ATTRFNAME + " \"" + attributes + "\" leaves its folder";
        } else if (!copyFolder(older + folder, m_dataFolder + folder)) {
            problem = "its folder " + older + folder + " could not be copied";
        }
        if (!problem.empty()) {
            logError("Older installation: type " + typeId + " left behind: " + problem);
            summary.skippedTypes.push_back(typeId);
            continue;
        }
        types.clearValues();
        types.copyValuesFrom(newTypes);
        types.addRecord();
        ++summary.typesAdded;
    }
}

// Relies on mergeTypes having run, so that types just brought over count as present. An id already
// held keeps its current row and is not counted as left behind. With three older characters, one
// already held, one of an unknown type and one new, charactersAdded becomes 1 and
// skippedCharacters gets one id, so the older table stays full.
void OlderDatabaseImport::mergeCharacters(Summary& summary) const {
    DbTable newDedu(db::NEW_DEDU::TABLE, m_dataFolder);
    DbTable dedu(db::DEDU::TABLE, m_dataFolder);
    DbTable types(db::WUBTYPES::TABLE, m_dataFolder);
    newDedu.selectWhere("", "");
    while (newDedu.fetchNext()) {
        const std::string id = newDedu.getField(db::NEW_DEDU::ID);
        if (find(dedu, db::DEDU::ID, id)) {
            continue;
        }
        // A character whose type was left behind (or never existed) stays in the older table.
        const std::string typeId = newDedu.getField(db::NEW_DEDU::TYPEID);
        if (!find(types, db::WUBTYPES::TYPEID, typeId)) {
            logError("Older installation: character " + id + " left behind: its type " + typeId +
                     " is not in WUBTYPES");
            summary.skippedCharacters.push_back(id);
            continue;
        }
        dedu.clearValues();
        dedu.copyValuesFrom(newDedu);
        dedu.addRecord();
        ++summary.charactersAdded;
    }
    // Saved once after the loop, not for each row, and also when nothing was added.
    dedu.saveEnciphered();
}

// The backup comes first, and its failure ends the step, so the older table is overwritten only
// when a copy of it stands beside it. Its source is the still enciphered working copy taken at the
// start of the import.
void OlderDatabaseImport::emptyOlderCharacters(const std::string& older, Summary& summary) const {
    summary.backupWritten = copyFile(m_dataFolder + copiedCharacters, older + olderBackup);
    if (!summary.backupWritten) {
        logError("Older installation: the backup " + older + olderBackup + " could not be written");
        return;
    }
    // Characters left behind must stay where they are: the older table is emptied only when all moved.
    if (!summary.skippedTypes.empty() || !summary.skippedCharacters.empty()) {
        return;
    }
    // Emptying means replacing the older file with the empty table kept in the data folder.
    summary.olderEmptied = copyFile(m_dataFolder + emptyCharacters, older + olderCharacters);
    if (!summary.olderEmptied) {
        logError("Older installation: " + older + olderCharacters + " could not be emptied from " +
                 m_dataFolder + emptyCharacters);
    }
}

// Takes the older account only when its id has 1 to 16 characters and no underscore. An id of 17
// characters, or one such as "a_b", leaves the current account as it is and accountTaken false.
void OlderDatabaseImport::takeAccount(Summary& summary) const {
    const std::string userId = m_profile.readString(olderSection, userIdKey, "");
    // An empty older id would only clear the current account.
    if (userId.empty() || userId.find('_') != std::string::npos || userId.size() > longestUserId) {
        return;
    }
    const std::string password = m_profile.readString(olderSection, platform::Profile::passwordKey, "");
    // The password is written only when the id before it could be stored.
    const bool stored =
        m_profile.writeString(platform::Profile::installUS, userIdKey, userId) &&
        m_profile.writeString(platform::Profile::installUS, platform::Profile::passwordKey, password);
    if (!stored) {
        logError("Older installation: its account could not be stored");
        return;
    }
    summary.accountTaken = true;
}
