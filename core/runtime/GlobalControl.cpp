/*
 * Builds the root of the event-target tree, fills its component slots and registers it as the
 * current root. Each tick first delivers what worker threads have queued and then runs the base
 * tick; events queued for a game carry that game's serial and are dropped once it no longer runs.
 * When the clock jumps, the root walks its tree and shifts the pending timers outside the running
 * game. The rest keeps level counters, profile settings and localized texts, and restores table
 * files under the data path that setPaths sets.
 */
#include "core/runtime/GlobalControl.h"

#include "core/catalogue/LocalDb.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/StandInTarget.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableFileLock.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

GlobalControl* g_globalControl = nullptr;

std::unique_ptr<EventTarget> make(const GlobalControlComponents::Maker& maker, GlobalControl& root,
                                  const char* standInName) {
    if (maker) {
        return maker(root);
    }
    return std::make_unique<StandInTarget>(&root, standInName);
}

} // namespace

struct GlobalControl::PostedEvent {
    std::unique_ptr<Event> event;
    PostReceiver receiver {PostReceiver::Root};
    // Stays 0 for root events, and for game events posted while no game ran; deliverPosted drops
    // the latter.
    std::uint64_t gameSerial {0};
    // Empty means deliver at once when the queue is drained; a value means put the event on the
    // receiver's timer list.
    std::optional<double> fireTime;
    double period {0};
};

// Made on the thread that makes the root, which is the only one that delivers events.
struct GlobalControl::WorkerHandOff {
    std::thread::id uiThread {std::this_thread::get_id()};
    // Guards posted. No event is delivered while it is held, so a handler may post again without
    // deadlock.
    std::mutex mutex;
    std::vector<PostedEvent> posted;
};

GlobalControl::GlobalControl(EventTarget* parent, const GlobalControlComponents& components, StartMode mode)
    : EventTarget(parent, "GlobalControl"), m_handOff(std::make_shared<WorkerHandOff>()) {
    // Each component may read the slots made before it, so they are filled one by one.
    m_wubker = components.wubker ? components.wubker(*this) : std::make_unique<Wubker>(this);
    addEventTarget(m_wubker.get());
    m_localDb = components.localDb ? components.localDb(*this) : std::make_unique<LocalDb>(this);
    addEventTarget(m_localDb.get());
    m_downloader = make(components.downloader, *this, "Downloader");
    addEventTarget(m_downloader.get());
    m_agentHandler = make(components.agentHandler, *this, "C3RIdazuHandler");
    addEventTarget(m_agentHandler.get());
    m_guiEventTarget = make(components.guiEventTarget, *this, "GUIEventTarget");
    addEventTarget(m_guiEventTarget.get());
    // The makers above run before this assignment, so they must work with the reference passed to
    // them and not with current().
    g_globalControl = this;

    const char* section = platform::Profile::installUS;
    const std::string pathKey = mode == StartMode::AgentOnly ? "3rIdazuPath" : "QuorvanaPath";
    const std::string installPath = getProfileString(section, pathKey, ".");
    setPaths(installPath, installPath);
    m_localServerDataPath = getProfileString(section, "LocalServerDataPath", ".");
    // In AgentOnly mode the thresholds keep their initial zeros.
    if (mode == StartMode::Hub) {
        constexpr std::array<int, levelThresholdCount> defaults {15, 40, 100, 200, 400};
        for (int i = 0; i < levelThresholdCount; ++i) {
            m_levelThresholds[static_cast<std::size_t>(i)] =
                getProfileInt(section, "Level" + std::to_string(i), defaults[static_cast<std::size_t>(i)]);
        }
    }
    probePerformanceCounter();
    on<&GlobalControl::onLoadDbEv>();
    theClock().addJumpListener(this);
}

GlobalControl::~GlobalControl() {
    theClock().removeJumpListener(this);
    // The components go in this order; each leaves the children first so that nothing
    // delivered from a destructor reaches a deleted target.
    for (std::unique_ptr<EventTarget>* owned :
         {&m_wubker, &m_agentHandler, &m_guiEventTarget, &m_downloader, &m_localDb, &m_tutorial}) {
        if (*owned) {
            removeEventTarget(owned->get());
            owned->reset();
        }
    }
    {
        // A WorkerLink in the middle of a post can keep the hand-off alive a little longer than
        // the root, so the undelivered events are destroyed here and not whenever the last
        // reference goes.
        const std::lock_guard lock(m_handOff->mutex);
        m_handOff->posted.clear();
    }
    // Another root may have registered itself since; only the registered one clears the pointer.
    if (g_globalControl == this) {
        g_globalControl = nullptr;
    }
}

GlobalControl* GlobalControl::current() {
    return g_globalControl;
}

// A nullptr result does not tell a missing root from an empty slot or from a slot that belongs to
// the game.
EventTarget* resolveRootSlot(Receiver slot) {
    const GlobalControl* root = GlobalControl::current();
    return root != nullptr ? root->slot(slot) : nullptr;
}

void GlobalControl::execEvent(Event& event) {
    try {
        EventTarget::execEvent(event);
    } catch (...) {
        // A table that LocalDb fails on must not also cost the program its texts.
        if (is<LoadDbEv>(event)) {
            // A second reading overwrites the same keys, so it does no harm if the handler had
            // already run. If it throws, its error replaces the one being handled.
            loadTextTable();
        }
        throw;
    }
}

void GlobalControl::onLoadDbEv(LoadDbEv& /*event*/) {
    loadTextTable();
}

int GlobalControl::addTimer(std::unique_ptr<Event> event, double fireTime, double period) {
    if (!onUserInterfaceThread()) {
        postFromWorker(std::move(event), PostReceiver::Root, fireTime, period);
        return 0;
    }
    return EventTarget::addTimer(std::move(event), fireTime, period);
}

bool GlobalControl::tick() {
    // Drained first, so that a timer a worker posted can already fire in this tick. An error from
    // a posted event skips the base tick.
    drainWorkerQueue();
    return EventTarget::tick();
}

int GlobalControl::addGameTimer(std::unique_ptr<Event> event, double fireTime, double period) {
    const std::uint64_t game = runningGameSerial();
    if (!event || game == 0) {
        return 0;
    }
    return addGameBoundTimer(std::move(event), fireTime, period, game);
}

// Walks the tree with an explicit stack and moves each timer list by the size of the jump. For a
// jump from 40 to 0 the shift is -40: a timer due at 50 becomes due at 10 and still has 10 seconds
// left. Skipping the game's root also leaves out everything reachable only through it.
void GlobalControl::clockJumped(double from, double to) {
    GameRegistry* game = runningGame();
    const EventTarget* gameRoot = game != nullptr ? &game->gameRoot() : nullptr;
    // A target may hang in more than one children list; its timers move once.
    std::unordered_set<const EventTarget*> seen;
    std::vector<EventTarget*> pending {this};
    while (!pending.empty()) {
        EventTarget* target = pending.back();
        pending.pop_back();
        if (target == nullptr || target == gameRoot || !seen.insert(target).second) {
            continue;
        }
        target->shiftTimers(to - from);
        pending.insert(pending.end(), target->children().begin(), target->children().end());
    }
}

void GlobalControl::postFromWorker(std::unique_ptr<Event> event, PostReceiver receiver,
                                   std::optional<double> fireTime, double period) {
    if (!event) {
        return;
    }
    PostedEvent posted {std::move(event), receiver, 0, fireTime, period};
    if (receiver == PostReceiver::RunningGame) {
        // The serial is taken when posting, not when delivering: an event posted under game 3 is
        // dropped if game 4 runs by the time the queue is drained.
        posted.gameSerial = runningGameSerial();
    }
    const std::lock_guard lock(m_handOff->mutex);
    m_handOff->posted.push_back(std::move(posted));
}

GlobalControl::WorkerLink GlobalControl::workerLink() const {
    // Fixes the serial now, so a worker that outlasts its game cannot reach the next one, however
    // late it posts.
    return WorkerLink(m_handOff, runningGameSerial());
}

void GlobalControl::WorkerLink::post(std::unique_ptr<Event> event, PostReceiver receiver) const {
    // The shared pointer is held until the post is done, so the queue and its mutex stay alive
    // even if the root is destroyed meanwhile.
    const std::shared_ptr<WorkerHandOff> handOff = m_handOff.lock();
    if (!event || !handOff) {
        return;
    }
    PostedEvent posted {std::move(event), receiver, receiver == PostReceiver::RunningGame ? m_gameSerial : 0,
                        std::nullopt, 0};
    const std::lock_guard lock(handOff->mutex);
    handOff->posted.push_back(std::move(posted));
}

bool GlobalControl::onUserInterfaceThread() const {
    return std::this_thread::get_id() == m_handOff->uiThread;
}

void GlobalControl::drainWorkerQueue() {
    std::vector<PostedEvent> batch;
    {
        const std::lock_guard lock(m_handOff->mutex);
        // Taking the whole queue in one swap keeps the lock short. Events that handlers post
        // during delivery land in the emptied queue and wait for a later drain.
        batch.swap(m_handOff->posted);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            deliverPosted(batch[i]);
        } catch (...) {
            // The rest of the batch goes back to the front of the queue, in order, for the next
            // tick; the error travels on to the idle loop.
            const std::lock_guard lock(m_handOff->mutex);
            // With five events and a throw at index 1, those at 2 to 4 go back ahead of anything
            // posted meanwhile. The event that threw is not tried again.
            m_handOff->posted.insert(
                m_handOff->posted.begin(),
                std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

void GlobalControl::deliverPosted(PostedEvent& posted) {
    EventTarget* receiver = this;
    if (posted.receiver == PostReceiver::RunningGame) {
        GameRegistry* game = runningGame();
        // Posted while no game ran, or for a game that has since ended: nobody to deliver to.
        if (game == nullptr || posted.gameSerial == 0 || posted.gameSerial != runningGameSerial()) {
            return;
        }
        receiver = &game->gameRoot();
    }
    if (posted.fireTime) {
        if (receiver == this) {
            // The qualified call bypasses this class's override, which on any other thread would
            // put the event back into the hand-off queue.
            EventTarget::addTimer(std::move(posted.event), *posted.fireTime, posted.period);
        } else {
            receiver->addTimer(std::move(posted.event), *posted.fireTime, posted.period);
        }
    } else {
        receiver->execEvent(*posted.event);
    }
}

Wubker* GlobalControl::wubker() const {
    return dynamic_cast<Wubker*>(m_wubker.get());
}

EventTarget* GlobalControl::slot(Receiver receiver) const {
    switch (receiver) {
    case Receiver::Wubker:
        return m_wubker.get();
    case Receiver::LocalDb:
        return m_localDb.get();
    case Receiver::GUIEventTarget:
        return m_guiEventTarget.get();
    case Receiver::C3RIdazuHandler:
        return m_agentHandler.get();
    case Receiver::MultiplayerClient:
        return m_multiplayerClient;
    case Receiver::CurrentModule:
        return m_currentModule;
    case Receiver::Tutorial:
        return m_tutorial.get();
    default:
        return nullptr; // game slots are the running game's
    }
}

void GlobalControl::setActiveModule(EventTarget* module) {
    if (m_currentModule != nullptr) {
        removeEventTarget(m_currentModule);
    }
    m_currentModule = module;
    if (module != nullptr) {
        addEventTarget(module);
    }
}

void GlobalControl::setTutorial(std::unique_ptr<EventTarget> tutorial) {
    if (m_tutorial) {
        // It must leave the children before the assignment below deletes it, or the children list
        // would keep a dangling pointer.
        removeEventTarget(m_tutorial.get());
    }
    m_tutorial = std::move(tutorial);
    if (m_tutorial) {
        addEventTarget(m_tutorial.get());
    }
}

void GlobalControl::resetCurrentLevel() {
    // When the highest level is 0 or less, the current level stays as it is.
    if (m_maxLevel > 0) {
        m_currentLevel = m_maxLevel;
    }
}

// Steps up and returns 0 below the highest level, 1 on reaching it, and 3 when level 1 is also the
// highest. With a highest level of 5, going from 3 gives level 4 and 0, from 4 gives level 5 and
// 1, and from 5 the step to 6 is taken back to 5, again with 1.
int GlobalControl::nextLevel() {
    ++m_currentLevel;
    if (m_currentLevel < m_maxLevel) {
        return 0;
    }
    if (m_maxLevel > 0) {
        m_currentLevel = m_maxLevel;
    }
    return m_currentLevel == 1 ? 3 : 1;
}

// The counterpart of nextLevel: 0 while still above level 1, 2 at level 1, and 3 when level 1 is
// also the highest. From 3 it gives level 2 and 0; from 2, or from 1 itself, it ends at level 1.
int GlobalControl::previousLevel() {
    --m_currentLevel;
    if (m_currentLevel > 1) {
        return 0;
    }
    m_currentLevel = 1;
    return m_maxLevel == 1 ? 3 : 2;
}

// Gives the same codes without moving: 1 for the highest level and 2 for the first add up to 3
// when they coincide, and 0 means neither.
int GlobalControl::levelStatus() const {
    return (m_currentLevel == m_maxLevel ? 1 : 0) + (m_currentLevel == 1 ? 2 : 0);
}

std::string GlobalControl::formatWubIdForPost(const std::string& id, const std::string& account) {
    // Searching backwards from position 0 tests the prefix only. Id "1-57" with account
    // "abcdefghijkl" becomes "L-abcdefghij-1-57"; a shorter account is used whole, and an id with
    // another prefix is returned unchanged.
    if (id.rfind("1-", 0) == 0) {
        return "L-" + account.substr(0, 10) + "-" + id;
    }
    return id;
}

bool GlobalControl::isHebrew() const {
    return platform::fs::equalsIgnoringCase(m_language, "HEBREW");
}

std::string GlobalControl::getProfileString(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) const {
    return m_profile.readString(section, key, defaultValue);
}

int GlobalControl::getProfileInt(const std::string& section, const std::string& key, int defaultValue) const {
    return m_profile.readInt(section, key, defaultValue);
}

void GlobalControl::writeProfileString(const std::string& section, const std::string& key,
                                       const std::string& value) {
    if (!m_profile.writeString(section, key, value)) {
        throw Exception("AfxGetApp()->WriteProfileString failed");
    }
}

void GlobalControl::setPaths(std::string installPath, std::string dataPath) {
    m_installPath = std::move(installPath);
    m_dataPath = std::move(dataPath);
    DbTable::setDefaultFolder(m_dataPath);
}

namespace {

// Changes only the letters a to z, whatever the locale, and leaves other bytes alone. Storing and
// looking up texts both go through it, so their keys agree.
std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

void GlobalControl::loadTextTable() {
    DbTable table(db::TEXTSTRING::TABLE, m_dataPath);
    table.selectWhere("", "");
    while (table.fetchNext()) {
        std::string text = table.getField(db::TEXTSTRING::STRINGTEXT);
        for (char& c : text) {
            if (c == '^') {
                c = '\n';
            } else if (c == '#') {
                c = ',';
            }
        }
        // Entries are not cleared before loading: a later row with the same key replaces the
        // earlier text, and keys absent from the table keep what they had.
        m_texts[upperCase(table.getField(db::TEXTSTRING::SUBJECT))] = std::move(text);
    }
}

std::string GlobalControl::getText(const std::string& id) const {
    // In the language "English", id "Ok" is looked up as "OKENGLISH", so a SUBJECT has to end with
    // the language name to be found.
    const auto it = m_texts.find(upperCase(id + m_language));
    return it == m_texts.end() ? std::string() : it->second;
}

void GlobalControl::readCurrentLevel() {
    // Must come before the table is opened, because it rewrites the plain file that is read below.
    decryptTable(db::GENERALPARAMS::TABLE);
    DbTable table(db::GENERALPARAMS::TABLE, m_dataPath);
    table.selectWhere(db::GENERALPARAMS::PARAM, "CURRENTLEVEL");
    if (!table.fetchNext()) {
        throw Exception(locatedError("GlobalControl", 487, "CURRENTLEVEL missing from GENERALPARAMS"));
    }
    // Only the highest level is set; the current one follows when resetCurrentLevel is called.
    // Text that does not start with a number gives 0.
    m_maxLevel = std::atoi(table.getField(db::GENERALPARAMS::VALUE).c_str());
}

void GlobalControl::setCurrentLevel(int n) {
    // With a highest level of 5, a call with 3 changes nothing at all, not even the current level;
    // storeLowerLevel is the way down.
    if (n <= m_maxLevel) {
        return;
    }
    storeLevel(n);
}

void GlobalControl::storeLowerLevel(int n) {
    storeLevel(n);
}

void GlobalControl::storeLevel(int n) {
    // updateWhere writes the scrambled copy too: the level survives the restore at the next start.
    DbTable table(db::GENERALPARAMS::TABLE, m_dataPath);
    table.selectWhere(db::GENERALPARAMS::PARAM, "CURRENTLEVEL");
    // Without a CURRENTLEVEL row nothing is written, but the counters below still change for this
    // run.
    if (table.fetchNext()) {
        table.setField(db::GENERALPARAMS::VALUE, std::to_string(n));
        table.updateWhere(db::GENERALPARAMS::PARAM, "CURRENTLEVEL");
    }
    m_currentLevel = n;
    m_maxLevel = n;
}

void GlobalControl::decryptTable(const std::string& tableName) {
    const std::string plain = platform::fs::resolvePath(platform::fs::joinPath(m_dataPath, tableName, '/'));
    // A missing copy is said in a message box before the lock is taken: the box's own event loop
    // may read tables on this thread.
    EncryptorDecryptor restore(EncryptorDecryptor::copyPath(plain), plain);
    // Download workers read and write some of these tables: none of them works on the file while
    // it is being restored.
    const TableFileLock lock(plain, TableFileLock::Mode::Write);
    restore.decrypt();
}

void GlobalControl::decryptFiles(bool levelTables, bool typesTable) {
    traceLine("GlobalControl::decryptFiles");
    // Restored whatever the flags say. GENERALPARAMS is in neither group; readCurrentLevel
    // restores it.
    decryptTable(db::DEDU::TABLE);
    if (levelTables) {
        for (const char* table : {"MOTIONTYPES", "WUBSTODOWNLOAD", "SERVERWUBTYPES", "LEVELENEMIES",
                                  "LEVELWUBPOSITIONS", "LEVELPARAMETERS", "LEVELS"}) {
            decryptTable(table);
        }
    }
    if (typesTable) {
        decryptTable(db::WUBTYPES::TABLE);
    }
}

void sendFromRoot(EventTarget& target, Event& event) {
    EventTarget* root = GlobalControl::current();
    if (root == nullptr) {
        // Starting at target itself covers one without a parent, which is then the top of its own
        // tree.
        root = &target;
        while (root->parent() != nullptr) {
            root = root->parent();
        }
    }
    root->execEvent(event);
}
