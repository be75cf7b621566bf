#pragma once
// The opponent's characters of one game, built from text records rather than the local
// collection, and the background fetch of their missing game pictures with its 2-s check.

#include <memory>
#include <string>
#include <vector>

class CheckSilentDownloadsEv;
class EventTarget;
class SilentDownloader;
class Wub;
class WubType;

class OpponentCharacters {
public:
    static constexpr char gamePictureName[] = "GamePic.gif";
    static constexpr char tempSuffix[] = ".tmp";
    static constexpr double checkPeriod = 2.0;
    static constexpr char recordSeparator = '+';
    static constexpr char fieldSeparator = '*';

    // One opponent character as the lobby or the demo sends it.
    struct Record {
        std::string characterId;
        std::string typeId;
        std::string typeFolder;
        std::string typeName;
    };

    // Records separated by '+', fields by '*': type id, type folder, character id and, optionally,
    // type name. A record without '*' is all character id; missing fields are empty.
    static std::vector<Record> parse(const std::string& list);

    // game: whose timer list carries the check and who passes each arrived picture on to the
    // world and the cockpit. dataPath: the application's data folder the type folders live in.
    OpponentCharacters(EventTarget& game, std::string dataPath);
    OpponentCharacters(const OpponentCharacters&) = delete;
    OpponentCharacters& operator=(const OpponentCharacters&) = delete;
    // Stops the check; running downloads end on their own.
    ~OpponentCharacters();

    // Builds a character and its type for each record, appends it to the opponent list and starts
    // one download per type whose picture is missing; then schedules the check, due now and
    // every checkPeriod seconds.
    void downloadGamePictures(const std::vector<Record>& records);
    // Moves finished downloads into place and announces them; stops the check when none is left.
    void onCheckSilentDownloadsEv(CheckSilentDownloadsEv& event);

    const std::vector<Wub*>& getOpponentDedu() const { return m_opponentDedu; }
    const std::vector<Record>& records() const { return m_records; }
    Wub* lastCharacter() const { return m_lastCharacter; }
    WubType* lastType() const { return m_lastType; }
    const std::vector<std::unique_ptr<SilentDownloader>>& downloads() const { return m_downloads; }
    // 0 while no check is scheduled.
    int checkTimerId() const { return m_checkTimerId; }

    // dataPath + "\" + folder + "\" + "GamePic.gif", with one separator where folder ends in one.
    std::string picturePath(const std::string& typeFolder) const;

private:
    void startDownload(const Wub& character, const std::string& typeFolder);
    bool downloadPending(const std::string& typeId) const;
    // Renames the finished file into place; false when it cannot be opened or moved.
    static bool moveIntoPlace(const std::string& tempPath);

    EventTarget& m_game;
    std::string m_dataPath;
    std::vector<Record> m_records;
    // Each character points at its type, so the types go after the characters.
    std::vector<std::unique_ptr<WubType>> m_types;
    std::vector<std::unique_ptr<Wub>> m_characters;
    std::vector<Wub*> m_opponentDedu;
    Wub* m_lastCharacter {nullptr};
    WubType* m_lastType {nullptr};
    std::vector<std::unique_ptr<SilentDownloader>> m_downloads;
    int m_checkTimerId {0};
};
