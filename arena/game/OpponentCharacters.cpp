/*
 * Turns a list of opponents into character and type objects and fetches the type pictures that are
 * not yet on disk. parse() cuts the list into records; downloadGamePictures() builds the objects,
 * starts the downloads and sets a timer on the game. Each check looks for finished downloads,
 * moves their temporary files to the final name and tells the game. Once every download has been
 * dealt with, the timer is removed. The downloads stay in m_downloads afterwards, which keeps a
 * type from being fetched twice.
 */
#include "arena/game/OpponentCharacters.h"

#include "core/catalogue/FolderName.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/EventTarget.h"
#include "core/events/GameEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/MemoryRow.h"
#include "core/tables/TableNames.h"
#include "online/download/SilentDownloader.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <utility>

namespace {

void logLine(const std::string& line) {
    logError(line);
    if (traceEnabled()) {
        traceLine(line);
    }
}

} // namespace

std::vector<OpponentCharacters::Record> OpponentCharacters::parse(const std::string& list) {
    // Records are cut from the front: a record ends at the first '+'; its first '*' ends the type
    // id, the next the folder, a further one the character id (the rest is the type name); without
    // that '*' the field runs to the end of the record. A record without any '*' is all
    // character id.
    std::vector<Record> records;
    // An empty stretch between two separators still gives a record, with all fields empty, but a
    // separator at the very end adds none: "c1+" is one record.
    std::string rest = list;
    while (!rest.empty()) {
        const std::size_t end = rest.find(recordSeparator);
        const std::string record = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        if (record.find(fieldSeparator) == std::string::npos) {
            records.push_back(Record {.characterId = record, .typeId = {}, .typeFolder = {}, .typeName = {}});
            continue;
        }
        // "7*Fox*c12*Red Fox" gives type id 7, folder Fox, character c12 and type name Red Fox.
        // With "7*Fox*c12" the third search finds no separator, start becomes 10, past the length
        // of 9, and the type name stays empty.
        std::string fields[4];
        std::size_t start = 0;
        for (int f = 0; f < 3 && start <= record.size(); ++f) {
            const std::size_t star = record.find(fieldSeparator, start);
            fields[f] = record.substr(start, star == std::string::npos ? std::string::npos : star - start);
            start = star == std::string::npos ? record.size() + 1 : star + 1;
        }
        if (start <= record.size()) {
            fields[3] = record.substr(start);
        }
        records.push_back(Record {
            .characterId = fields[2], .typeId = fields[0], .typeFolder = fields[1], .typeName = fields[3]});
    }
    return records;
}

OpponentCharacters::OpponentCharacters(EventTarget& game, std::string dataPath)
    : m_game(game), m_dataPath(std::move(dataPath)) {}

OpponentCharacters::~OpponentCharacters() {
    // The timer belongs to the game and would otherwise go on after this object is gone. An id of
    // 0 stands for no timer.
    if (m_checkTimerId != 0) {
        m_game.killTimer(m_checkTimerId, true);
    }
}

std::string OpponentCharacters::picturePath(const std::string& typeFolder) const {
    return platform::fs::joinPath(platform::fs::joinPath(m_dataPath, typeFolder), gamePictureName);
}

void OpponentCharacters::downloadGamePictures(const std::vector<Record>& records) {
    for (const Record& record : records) {
        m_records.push_back(record);
        const DbTable wubRow = memoryRow(
            db::DEDU::TABLE, {{db::DEDU::ID, record.characterId}, {db::DEDU::TYPEID, record.typeId}});
        // Characters and types are held by unique_ptr, so the raw pointers kept in m_opponentDedu,
        // m_lastCharacter and m_lastType stay valid when the vectors grow.
        m_characters.push_back(std::make_unique<Wub>(&m_game, m_dataPath, wubRow));
        Wub& character = *m_characters.back();
        m_lastCharacter = &character;

        const DbTable typeRow = memoryRow(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, record.typeId},
                                                                {db::WUBTYPES::DIRNAME, record.typeFolder},
                                                                {db::WUBTYPES::TYPENAME, record.typeName}});
        m_types.push_back(std::make_unique<WubType>(record.typeId, record.typeFolder, &m_game, typeRow));
        m_lastType = m_types.back().get();
        character.setType(m_lastType);
        m_opponentDedu.push_back(&character);

        // The folder comes from the other side: a name that leaves the data folder gets neither a
        // folder nor a file, and the character keeps the placeholder picture.
        if (record.typeFolder.empty() || !staysInFolder(record.typeFolder)) {
            logLine("OpponentCharacters::downloadGamePictures -- refused type folder \"" + record.typeFolder +
                    "\" of type " + record.typeId);
            continue;
        }
        const std::string finalPath = picturePath(record.typeFolder);
        // A picture already on disk needs no download, whichever game fetched it.
        if (platform::fs::resolveExistingPath(finalPath)) {
            continue;
        }
        logLine(finalPath + " not found");
        // Several opponents may share a type; only the first of them starts a download.
        if (!downloadPending(record.typeId)) {
            startDownload(character, record.typeFolder);
        }
    }
    // A second list (new game data) replaces the check rather than adding one that never stops.
    if (m_checkTimerId != 0) {
        m_game.killTimer(m_checkTimerId, true);
    }
    m_checkTimerId =
        m_game.addTimer(std::make_unique<CheckSilentDownloadsEv>(), theClock().time(), checkPeriod);
}

// Finished downloads count as well, since they are never taken out of m_downloads here.
bool OpponentCharacters::downloadPending(const std::string& typeId) const {
    return std::any_of(m_downloads.begin(), m_downloads.end(),
                       [&](const auto& download) { return download->typeId() == typeId; });
}

void OpponentCharacters::startDownload(const Wub& character, const std::string& typeFolder) {
    // Made in the data folder as such, not in whatever folder is current.
    std::error_code ignored;
    // A failure is not reported here; without the folder, no file can be opened under the
    // temporary name and the later check logs the problem.
    std::filesystem::create_directories(
        platform::fs::resolvePath(platform::fs::joinPath(m_dataPath, typeFolder)), ignored);
    const std::string finalPath = picturePath(typeFolder);
    // The file is loaded under a temporary name, so a half-loaded picture is never found under the
    // final one. The download is stored before it starts, so it already has its owner.
    m_downloads.push_back(std::make_unique<SilentDownloader>(
        platform::fs::joinPath(typeFolder, gamePictureName), finalPath + tempSuffix, character.getTypeId()));
    m_downloads.back()->start();
}

// The path must end in tempSuffix, as the final name is made by cutting that many characters off.
// sizeof also counts the closing zero, hence the minus one.
bool OpponentCharacters::moveIntoPlace(const std::string& tempPath) {
    const std::string from = platform::fs::resolvePath(tempPath);
    // Opening the file shows that it exists and can be read. The stream is a temporary and is
    // closed again before the rename, which some systems refuse for an open file.
    if (!std::ifstream(from, std::ios::binary).is_open()) {
        return false;
    }
    const std::string to =
        platform::fs::resolvePath(tempPath.substr(0, tempPath.size() - (sizeof tempSuffix - 1)));
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

void OpponentCharacters::onCheckSilentDownloadsEv(CheckSilentDownloadsEv& /*event*/) {
    traceLine("onCheckSilentDownloadsEv()");
    bool finished = true;
    // By index: the game's answer to an arrived picture may add downloads (new game data).
    for (std::size_t i = 0; i < m_downloads.size(); ++i) {
        // The pointer stays good if the event below adds downloads: the vector may move its
        // unique_ptrs, but the downloader itself stays where it is.
        SilentDownloader* const download = m_downloads[i].get();
        if (download->processed()) {
            continue;
        }
        if (!download->downloaded()) {
            traceLine("onCheckSilentDownloadsEv():3");
            finished = false;
            continue;
        }
        traceLine("onCheckSilentDownloadsEv():1");
        if (!moveIntoPlace(download->tempPath())) {
            logLine("There was a problem downloading the file " + download->tempPath());
            // The download is left unprocessed, so the timer keeps running and the move is tried
            // again at the next check.
            finished = false;
            continue;
        }
        DownloadedGamePicEv arrived(download->typeId(), download->tempPath());
        m_game.execEvent(arrived);
        // Marked only after the game has been told, so later checks pass over this download and
        // its picture is not announced again.
        download->setProcessed();
        traceLine("onCheckSilentDownloadsEv():2");
    }
    // Still true when there are no downloads at all, so a list whose pictures are all on disk ends
    // its timer at the first check.
    if (finished) {
        traceLine("onCheckSilentDownloadsEv():4");
        if (m_checkTimerId != 0) {
            m_game.killTimer(m_checkTimerId, true);
            // Cleared so that neither the destructor nor a new list tries to remove this timer
            // again.
            m_checkTimerId = 0;
        }
    }
}
