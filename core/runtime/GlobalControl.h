#pragma once
// The root of the event-target tree and the registry of the hub's main components. Exactly one
// exists while the program runs; events look its slots up to reach their default receivers.
// Worker threads hand events over through postFromWorker (or addTimer), never delivering them.

#include "core/events/EventTarget.h"
#include "core/events/Receiver.h"
#include "core/runtime/Clock.h"
#include "platform/Profile.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class GlobalControl;
class LoadDbEv;
class Wubker;

// Makers of the main components. An empty wubker or localDb maker gives the real Wubker or
// LocalDb; any other maker left empty gives a stand-in target with the component's name.
struct GlobalControlComponents {
    using Maker = std::function<std::unique_ptr<EventTarget>(GlobalControl&)>;
    Maker wubker;
    Maker localDb;
    Maker downloader;
    Maker agentHandler;
    Maker guiEventTarget;
};

class GlobalControl : public EventTarget, private ClockJumpListener {
    // An event handed over by a worker thread, and the queue the root drains on its own thread.
    struct PostedEvent;
    struct WorkerHandOff;

public:
    enum class PostReceiver { Root, RunningGame };
    // The desktop agent alone ("/3rIdazu") or the whole hub.
    enum class StartMode { Hub, AgentOnly };
    static constexpr int levelThresholdCount = 5;

    explicit GlobalControl(EventTarget* parent, const GlobalControlComponents& components = {},
                           StartMode mode = StartMode::Hub);
    ~GlobalControl() override;

    // The one instance, or nullptr before start-up made it and after shutdown deleted it.
    static GlobalControl* current();

    void execEvent(Event& event) override;
    // From a thread other than the one that made the root, the event goes through the worker
    // hand-off and 0 is returned (no timer exists yet to name).
    int addTimer(std::unique_ptr<Event> event, double fireTime, double period) override;
    // Drains the worker hand-off, then fires due timers and ticks the tree.
    bool tick() override;
    // A timer the running game puts on the root's list: it belongs to that game and is deleted
    // unfired once the game has ended (its events may point into the game). Without a running
    // game there is nobody to deliver to: the event is deleted and 0 returned. User-interface
    // thread only.
    int addGameTimer(std::unique_ptr<Event> event, double fireTime, double period);

    // The only operation other threads may call. Without a fire time the event is delivered
    // through the receiver's execEvent at the root's next tick; with one it is put on the
    // receiver's timer list then. An event for the running game reaches only the game that ran
    // when it was posted.
    void postFromWorker(std::unique_ptr<Event> event, PostReceiver receiver = PostReceiver::Root,
                        std::optional<double> fireTime = std::nullopt, double period = 0);

    // What a worker that may outlive the root keeps instead of the root: its posts go to the
    // root's next tick, or nowhere once the root is gone. Made on the user-interface thread; an
    // event for the running game reaches only the game that ran when the link was made.
    class WorkerLink {
    public:
        void post(std::unique_ptr<Event> event, PostReceiver receiver = PostReceiver::Root) const;

    private:
        friend class GlobalControl;
        WorkerLink(std::weak_ptr<WorkerHandOff> handOff, std::uint64_t gameSerial)
            : m_handOff(std::move(handOff)), m_gameSerial(gameSerial) {}
        std::weak_ptr<WorkerHandOff> m_handOff;
        std::uint64_t m_gameSerial {0};
    };
    WorkerLink workerLink() const;

    // Registry slots.
    EventTarget* slot(Receiver receiver) const;
    // None when a maker put another target in the slot.
    Wubker* wubker() const;
    EventTarget* localDb() const { return m_localDb.get(); }
    EventTarget* downloader() const { return m_downloader.get(); }
    EventTarget* agentHandler() const { return m_agentHandler.get(); }
    EventTarget* guiEventTarget() const { return m_guiEventTarget.get(); }
    EventTarget* multiplayerClient() const { return m_multiplayerClient; }
    void setMultiplayerClient(EventTarget* client) { m_multiplayerClient = client; }
    EventTarget* currentModule() const { return m_currentModule; }
    // Replaces the current module among the children; the main frame owns modules.
    void setActiveModule(EventTarget* module);
    EventTarget* tutorial() const { return m_tutorial.get(); }
    void setTutorial(std::unique_ptr<EventTarget> tutorial);

    // Arena level counters.
    int currentLevel() const { return m_currentLevel; }
    int maxLevel() const { return m_maxLevel; }
    void setLevels(int current, int max) {
        m_currentLevel = current;
        m_maxLevel = max;
    }
    void resetCurrentLevel();
    int nextLevel();
    int previousLevel();
    int levelStatus() const;

    static std::string formatWubIdForPost(const std::string& id, const std::string& account);

    // Paths and settings that start-up and the components read.
    const std::string& installPath() const { return m_installPath; }
    const std::string& dataPath() const { return m_dataPath; }
    const std::string& localServerDataPath() const { return m_localServerDataPath; }
    // Also makes the data path the folder of tables opened without one.
    void setPaths(std::string installPath, std::string dataPath);
    bool cdInstallation() const { return m_cdInstallation; }
    void setCdInstallation(bool cd) { m_cdInstallation = cd; }
    const std::string& language() const { return m_language; }
    void setLanguage(std::string language) { m_language = std::move(language); }
    bool isHebrew() const;
    int levelThreshold(int i) const { return m_levelThresholds.at(static_cast<std::size_t>(i)); }

    // The per-user profile (section InstallUS and the others).
    std::string getProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const;
    int getProfileInt(const std::string& section, const std::string& key, int defaultValue) const;
    // Throws Exception "AfxGetApp()->WriteProfileString failed" when the value cannot be stored.
    void writeProfileString(const std::string& section, const std::string& key, const std::string& value);
    platform::Profile& profile() { return m_profile; }

    // Localized texts: every row of TEXTSTRING under its upper-cased SUBJECT, "^" read as a line
    // feed and "#" as a comma; getText looks up id + language, upper-cased ("" when absent).
    void loadTextTable();
    std::string getText(const std::string& id) const;

    // The highest level reached, from GENERALPARAMS' "CURRENTLEVEL" row (restored from its
    // scrambled copy first); throws when the row is missing.
    void readCurrentLevel();
    // Stores n when it is above the highest level reached, and makes it current and highest.
    void setCurrentLevel(int n);
    // Going down a level after a lost game: n becomes the current level, the highest level reached
    // and the stored CURRENTLEVEL (with its scrambled copy), whatever was stored before.
    void storeLowerLevel(int n);

    // Restores the plain table file from its scrambled copy in the data folder.
    void decryptTable(const std::string& tableName);
    void decryptFiles(bool levelTables, bool typesTable);

private:
    // The clock jumps when a game resets it: the timers of the tree outside the running game keep
    // their remaining delays (the game sets its own after its reset).
    void clockJumped(double from, double to) override;
    void onLoadDbEv(LoadDbEv& event);
    void storeLevel(int n);
    void drainWorkerQueue();
    void deliverPosted(PostedEvent& posted);
    bool onUserInterfaceThread() const;

    std::unique_ptr<EventTarget> m_wubker;
    std::unique_ptr<EventTarget> m_localDb;
    std::unique_ptr<EventTarget> m_agentHandler;
    EventTarget* m_multiplayerClient {nullptr};
    std::unique_ptr<EventTarget> m_downloader;
    std::unique_ptr<EventTarget> m_guiEventTarget;
    EventTarget* m_currentModule {nullptr};
    std::unique_ptr<EventTarget> m_tutorial;
    int m_currentLevel {1};
    int m_maxLevel {1};
    platform::Profile m_profile;
    std::string m_installPath {"."};
    std::string m_dataPath {"."};
    std::string m_localServerDataPath {"."};
    bool m_cdInstallation {false};
    std::string m_language {"English"};
    std::array<int, levelThresholdCount> m_levelThresholds {};
    std::map<std::string, std::string> m_texts;

    std::shared_ptr<WorkerHandOff> m_handOff;
};

// Delivers an event through the whole tree: from the root controller, or, where none exists, from
// the top of the tree that target hangs in.
void sendFromRoot(EventTarget& target, Event& event);
