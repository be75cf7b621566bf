#pragma once
// The hub module "WubNovaWar", the arena lobby: the user picks up to five characters of the
// collection and sees their summed shield, time and weapon power, browses the levels reached and
// starts a game against opponents from the server (or, on a CD installation, the local factory).
// While the game runs it records the captures; at game over it opens the game log and applies the
// level rules; when the game exits it deletes the game.

#include "arena/lobby/GameResults.h"
#include "arena/parts/ArenaComponents.h"
#include "hub/dialogs/HtmlCtrl.h"
#include "hub/modules/Activity.h"

#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

class ActivateWubEv;
class ButtonPressedEv;
class CMainFrame;
class ExitGameEv;
class GameOverEv;
class ModuleRegistry;
class PickedWubEv;
class StartGameRunEv;
class VGGame;
class Wub;
class WonWubOnGameEv;
class WubNovaWarWnd;

class WubNovaWar : public Activity {
public:
    static constexpr const char* name = "WubNovaWar";
    static constexpr const char* gameNameText = "WUBNovaWar";
    static constexpr std::size_t maxChosen = 5;
    static constexpr float minWeaponSum = 0.2f;
    static constexpr float maxWeaponSum = 3.0f;
    static constexpr int lastLevel = 21;
    static constexpr int levelUp = 0;
    static constexpr int levelDown = 1;
    static constexpr int levelRefresh = 2;
    // Game over reasons.
    static constexpr int timeRanOut = 0;
    static constexpr int noCharactersLeft = 1;
    static constexpr int healthExhausted = 2;
    static constexpr int levelWon = 3;
    // The debug answer of the server when [Debug] ServerDeduList is not set: two of the demo's
    // characters.
    static constexpr const char* defaultServerList =
        "?serverWubList=101*Bumble*S-1*Bumble+102*Clover*S-2*Clover+";

    // components: the game's parts; pages: the page windows (a fake in tests).
    explicit WubNovaWar(const ModuleContext& context, ArenaComponents components = {},
                        HtmlCtrl::PageWindowFactory pages = HtmlCtrl::webKitPages());
    ~WubNovaWar() override;

    // parts: the arena's parts every game of the module is made with (the window is added here).
    static void registerIn(ModuleRegistry& registry, const ArenaComponents& parts);

    // Passes the event to the children (the game among them), then handles it.
    void execEvent(Event& event) override;
    void createButtons(const std::string& layoutPrefix, const std::string& settingsFile,
                       bool restore) override;
    void onButton(const std::string& name) override;
    void createWindow(CMainFrame& frame) override;
    void createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) override;
    // The window (in tests, any window or none) the page goes into.
    void attachTo(wxWindow* parent);

    // Adds the character picked last to the chosen ones; true when it got past the checks.
    bool updateWubValues();
    void showGameLog(const GameOverEv& event);
    void applyLevelRules(int reason);
    // direction: levelUp, levelDown or levelRefresh.
    void changeLevel(int direction);
    void updateLevelButtons(const std::string& buttonId, bool disable);

    // What the page window asks of its lobby when the opponents are known: makes the game (false
    // when no start waits for them), drops a game that did not load, shows or hides the start
    // buttons of the frame.
    bool beginGame();
    void abandonGame(const std::string& why);
    void showStartButtons(bool show);

    // A capture of the running game: won when the local player took the opponent's pod, else lost.
    void recordCapture(const GameResultRecord& record);

    // Characters of the collection, this lobby's picks aside: ids held by the store, less one.
    int ownedCount() const;
    // Whether a lost game takes characters: from level 2 on, with more than ten characters.
    bool lossesApply() const;

    const std::vector<Wub*>& chosenDedu() const { return m_chosenDedu; }
    const std::vector<Wub*>& stakeDedu() const { return m_stakeDedu; }
    const std::vector<GameResultRecord>& wonRecords() const { return m_wonRecords; }
    const std::vector<GameResultRecord>& lostRecords() const { return m_lostRecords; }
    int shieldSum() const { return m_shieldSum; }
    int timeSum() const { return m_timeSum; }
    float weaponSum() const { return m_weaponSum; }
    bool selectionOpen() const { return m_selectionOpen; }
    bool awaitingOpponents() const { return m_awaitingOpponents; }
    const std::string& gameFolder() const { return m_gameFolder; }
    const std::string& gameName() const { return m_gameName; }
    const std::string& mainPagePath() const { return m_mainPagePath; }
    bool usesHardcodedServerList() const { return m_useHardcodedServerList; }
    bool keepsWonOnHealthLoss() const { return m_keepWonOnHealthLoss; }
    WubNovaWarWnd* pageWindow() const { return m_pageWindow.get(); }
    VGGame* game() const { return m_game.get(); }

    void onButtonPressedEv(ButtonPressedEv& event);
    void onPickedWubEv(PickedWubEv& event);
    void onActivateWubEv(ActivateWubEv& event);
    void onStartGameRunEv(StartGameRunEv& event);
    void onExitGameEv(ExitGameEv& event);
    void onWonWubOnGameEv(WonWubOnGameEv& event);
    void onGameOverEv(GameOverEv& event);

private:
    void setGameFolder();
    void showMessage(const std::string& textId) const;
    std::string text(const std::string& id) const;
    std::string profileValue(const std::string& key) const;
    void startGame();
    void clearSelection();
    bool startPageExists() const;
    void dropGame();
    // Reports the lost ones of records from the first (and empties it); true when any was reported.
    bool reportLost(std::vector<GameResultRecord>& records);
    bool reportStakeLost();
    void goDownWhenUnderThreshold(int entryLevel);
    int levelThreshold(int level) const;
    std::string levelName(int level) const;
    std::string dataPathForPages() const;

    ArenaComponents m_components;
    HtmlCtrl::PageWindowFactory m_pages;
    wxWeakRef<CMainFrame> m_frame;

    std::vector<Wub*> m_chosenDedu;
    std::vector<Wub*> m_stakeDedu;
    std::vector<GameResultRecord> m_wonRecords;
    std::vector<GameResultRecord> m_lostRecords;
    std::int32_t m_shieldSum {0};
    std::int32_t m_timeSum {0};
    float m_weaponSum {0};
    std::unique_ptr<WubNovaWarWnd> m_pageWindow;
    std::string m_mainPagePath;
    bool m_selectionOpen {false};
    bool m_skipNextPicture {false};
    Wub* m_pickedWub {nullptr};
    bool m_useHardcodedServerList {false};
    std::string m_gameFolder;
    std::string m_gameName {gameNameText};
    bool m_keepWonOnHealthLoss {false};
    // A start waits for the opponents (the server's answer); none is made twice.
    bool m_awaitingOpponents {false};
    std::unique_ptr<VGGame> m_game;
};
