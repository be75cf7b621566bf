#pragma once
// The arena lobby on a copy of the demo installation without a display: the root with the
// catalogue, a fake page window whose navigations the test completes, a factory and a GUI target
// that record what the lobby sends, and every message box answered.

#include "../game/HeadlessGame.h"

#include "arena/lobby/WubNovaWar.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/OnlineEvents.h"
#include "support/FakePageWindow.h"
#include "support/MessageBoxAnswers.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WubNovaWarWnd;

namespace lobbytest {

inline constexpr char site[] = "http://127.0.0.1:8123";
inline constexpr char password[] = "pa ss&1";
inline constexpr char serviceUser[] = "keeper";
inline constexpr char servicePassword[] = "k+ep#2";

// The downloader's place: answers the level question (or fails), records the rest.
class FakeFactory : public EventTarget {
public:
    explicit FakeFactory(GlobalControl& root) : EventTarget(&root, "FakeFactory") {}
    void execEvent(Event& event) override;

    std::vector<FactoryTypeRecord> answers;
    std::string failure;
    std::vector<std::string> prepared;
    std::vector<bool> downloads; // fromServer of each DownloadDeduEv
};

// The GUI target's place: records the games loaded and the input switches.
class GuiRecorder : public EventTarget {
public:
    explicit GuiRecorder(GlobalControl& root) : EventTarget(&root, "GUIEventTarget") {}
    void execEvent(Event& event) override;

    struct Load {
        std::string opponentList;
        int podCount {0};
        int secondCount {0};
        std::string gameFolder;
        std::string gameName;
        int ownedCount {0};
        bool fullScreen {false};
        std::vector<std::string> wubIds;
    };
    std::vector<Load> loads;
    std::vector<int> inputs;
    std::vector<std::string> seen; // "<event id>:<text>"
};

// A character of no collection, with a type of its own: the type's DIRNAME is folder, the other
// columns as given.
struct LooseCharacter {
    LooseCharacter(const std::string& installation, const std::string& id, const std::string& location,
                   const std::string& folder,
                   const std::vector<std::pair<std::string, std::string>>& typeColumns);

    std::unique_ptr<WubType> type;
    std::unique_ptr<Wub> wub;
};

struct Options {
    bool cd {false};
    std::string language {"English"};
    // The real downloader instead of the fake factory.
    bool realDownloader {false};
    std::function<void(const std::filesystem::path&)> prepare;
};

class LobbyRun {
public:
    explicit LobbyRun(const Options& options = {});
    ~LobbyRun();

    testsupport::FakePageWindow& page() const { return *m_page; }
    WubNovaWarWnd& window() const { return *lobby->pageWindow(); }
    FakeFactory* factory() const;
    GuiRecorder* gui() const;
    GlobalControl& root() const { return *run.root; }

    // The start page completes: the lobby is ready for picks.
    void completeStartPage();
    // The page completes the last address the lobby asked for (or url).
    void completeLastRequest();
    void complete(const std::string& url);
    void pick(Wub* wub);
    void add(const std::string& wubId);
    Wub* wub(const std::string& id) const;
    // The message box texts shown so far.
    std::vector<std::string> boxes() const;
    // The statements run in the page from index from on.
    std::vector<std::string> scriptsFrom(std::size_t from) const;

    arenatest::HeadlessGame run;
    testsupport::MessageBoxAnswers answers {platform::MessageBoxResult::Ok};
    std::unique_ptr<WubNovaWar> lobby;

private:
    testsupport::FakePageWindow* m_page {nullptr};
};

} // namespace lobbytest
