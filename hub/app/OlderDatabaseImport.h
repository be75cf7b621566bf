#pragma once
// Moves the collection of an older installation into this one: its series, character types (with
// their folders) and characters merged by key, its account taken over, its characters table emptied.

#include <string>
#include <vector>

namespace platform {
class Profile;
}

class OlderDatabaseImport {
public:
    static constexpr const char* olderSection = "Install";
    static constexpr const char* olderFolderKey = "QuorvanaPath";
    static constexpr const char* dontAskAgainKey = "OtherDeduDbFoundDontAskAgain";
    static constexpr const char* userIdKey = "User_id";
    static constexpr std::size_t longestUserId = 16;

    // Files of the older installation and the working files in the data folder.
    static constexpr const char* olderCharacters = "SBUW";
    static constexpr const char* olderBackup = "OLD_SBUW.BAK";
    static constexpr const char* copiedCharacters = "NEW_SBUW";
    static constexpr const char* emptyCharacters = "SBUWEMPTY";

    // What one import did; the lists hold the ids left behind in the older installation.
    struct Summary {
        int seriesAdded {0};
        int typesAdded {0};
        int charactersAdded {0};
        std::vector<std::string> skippedTypes;
        std::vector<std::string> skippedCharacters;
        bool backupWritten {false};
        bool olderEmptied {false};
        bool accountTaken {false};
    };

    // dataFolder: this installation's tables and type folders.
    OlderDatabaseImport(platform::Profile& profile, std::string dataFolder);

    // The older installation's folder from the profile, "" when none is named.
    static std::string olderFolder(const platform::Profile& profile);
    // Whether folder names this installation's data folder (the import would empty its own table).
    bool isDataFolder(const std::string& folder) const;

    // The whole move. Throws Exception "CopyFile could not copy new_dedu", "... new_wubtypes" or
    // "... new_series" when a table cannot be copied, before anything is merged.
    Summary importOlderDatabase(const std::string& olderFolder);

private:
    void copyTable(const std::string& from, const std::string& to, const char* what) const;
    void mergeSeries(const std::string& older, Summary& summary) const;
    void mergeTypes(const std::string& older, Summary& summary) const;
    void mergeCharacters(Summary& summary) const;
    void emptyOlderCharacters(const std::string& older, Summary& summary) const;
    void takeAccount(Summary& summary) const;

    platform::Profile& m_profile;
    std::string m_dataFolder; // with a trailing '/'
};
