/*
 * Owns an arena game from load to exit while acting as the root's active module. start links the
 * new game below this module before it sends the load event from the root, so that the event can
 * reach it. The exit event unlinks and deletes the game; the destructor does this if a game is
 * still there.
 */
#include "arena/game/ArenaQuickStart.h"

#include "arena/game/VGGame.h"
#include "core/events/GameEvents.h"
#include "core/runtime/GlobalControl.h"

ArenaQuickStart::ArenaQuickStart(GlobalControl& root, ArenaComponents components)
    : EventTarget(&root, "ArenaQuickStart"), m_root(root), m_components(std::move(components)) {
    m_root.setActiveModule(this);
    on<&ArenaQuickStart::onExitGameEv>();
}

ArenaQuickStart::~ArenaQuickStart() {
    if (m_game) {
        removeEventTarget(m_game.get());
        m_game.reset();
    }
    // Another module may have become active in the meantime, and it must keep its place.
    if (m_root.currentModule() == this) {
        m_root.setActiveModule(nullptr);
    }
}

void ArenaQuickStart::start(const std::string& gameFolder, std::vector<Wub*> wubs,
                            const std::string& playerName, const std::string& opponents) {
    m_game = std::make_unique<VGGame>(this, gameFolder, m_components);
    addEventTarget(m_game.get());
    VGGame::setCurrent(m_game.get());
    LoadGameEv load(wubs);
    load.podCount = static_cast<std::int32_t>(wubs.size());
    load.gameFolder = gameFolder;
    load.playerName = playerName;
    load.opponentList = opponents;
    m_root.execEvent(load);
}

void ArenaQuickStart::onExitGameEv(ExitGameEv& /*event*/) {
    // The game has taken its parts down while the event passed through it.
    if (!m_game) {
        return;
    }
    removeEventTarget(m_game.get());
    VGGame::setCurrent(nullptr);
    m_game.reset();
    ++m_gamesEnded;
}
