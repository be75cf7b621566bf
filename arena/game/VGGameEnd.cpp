// The end of a game: after a capture, with an information line, the exit 4 s after GameOverEv, and
// the short blinking texts.

#include "arena/game/VGGame.h"
#include "arena/level/CacheLevel.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena/world/PlayerManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Log.h"
#include "engine/TerrainDisplayer.h"
#include "engine/TextDisplayer.h"

#include <cmath>

namespace {

// Decides when the game is over and leads it to its exit. A capture or an EndGameWithInfoEv sets
// m_gameOver, queues GameOverEv on the root's timers, schedules two lines of text and switches
// input off; onGameOverEv then queues ExitGameEv. m_gameOver keeps a second end from being
// announced, and m_exitScheduled keeps a second exit from being queued.
constexpr int captureSound = 13;

double now() {
    return theClock().time();
}

} // namespace

void VGGame::onWonWubCockPitEv(WonWubCockPitEv& event) {
    const Player* local = m_playerManager ? m_playerManager->localPlayer() : nullptr;
    const Player* opponent = m_playerManager ? m_playerManager->opponent() : nullptr;
    // A missing player counts as one with nothing left, here and for the opponent below.
    const bool mineLeft = local != nullptr && !local->brought.empty();
    const bool theirsLeft = opponent != nullptr && !opponent->brought.empty();
    // Tested before the opponent's side, so with m_lastWubStanding set and both sides empty the
    // game ends as a loss. m_gameOver must stay false here, because onEndGameWithInfoEv does
    // nothing once it is set.
    if (!mineLeft && m_lastWubStanding && !m_gameOver) {
        traceLine("VGGame::onWonWubCockPitEv 1 - NOMOREPLAYERWUBS");
        EndGameWithInfoEv end("LASTWUBNOTSTANDING", 1, 54);
        execEvent(end);
        return;
    }
    if (!theirsLeft && !m_gameOver) {
        addRootTimer(std::make_unique<GameOverEv>(3), 0.0);
        m_gameOver = true;
        scheduleMessage(text("GoodJob"), 0.0, 3.0, messageColour(), m_messageFontHeight, 0, 1);
        scheduleMessage(text("GameOverDEDu"), now() + 1.0, 2.0, messageColour(), m_messageFontHeight, 0, 1);
        EnableInputEv off(0);
        execEvent(off);
        return;
    }
    const CacheLevel* cache = CacheLevel::current();
    const double weight = cache != nullptr ? cache->weightIncreasePercent() : 0.0;
    // A weight that truncates to 0 has no meaning for the ship: nothing changes, nothing plays.
    const auto percent = static_cast<std::int32_t>(std::trunc(weight));
    // Captures by the other player change nothing. The percentage loses its fraction, so 12.7
    // gives 12, while 0.9 and negative values fail the test.
    if (event.player == local && local != nullptr && percent > 0 && local->ship != nullptr) {
        auto change = std::make_unique<ChangeWeightEv>(local->ship, percent, false);
        change->name = local->ship->name();
        local->ship->addTimer(std::move(change), now() + 0.5, 0);
        if (m_soundManager) {
            m_soundManager->addTimer(std::make_unique<SoundEv>(captureSound), now() + 0.5, 0);
        }
    }
}

void VGGame::onEndGameWithInfoEv(EndGameWithInfoEv& event) {
    // The first end wins: the reason and text of a later one are dropped, also after setGameOver.
    if (m_gameOver) {
        return;
    }
    addRootTimer(std::make_unique<GameOverEv>(event.reason), 0.0);
    m_gameOver = true;
    scheduleMessage(text("GameOver"), 0.0, 3.0, messageColour(), m_messageFontHeight, 0, 1);
    scheduleMessage(text(event.textId), now() + 1.0, 4.0, messageColour(), event.fontHeight, 0, 1, 205);
    EnableInputEv off(0);
    execEvent(off);
}

void VGGame::onGameOverEv(GameOverEv& /*event*/) {
    if (m_exitScheduled) {
        return;
    }
    m_exitScheduled = true;
    addRootTimer(std::make_unique<ExitGameEv>(), now() + exitDelay);
}

void VGGame::onBlinkMessageEv(BlinkMessageEv& event) {
    const std::string line = text(event.textId);
    // Each showing lasts 2.5 s and they start 3 s apart, so the text is up from 0 to 2.5 and from
    // 3 to 5.5; the half second between them is the blink.
    for (const double at : {now(), now() + 3.0}) {
        scheduleMessage(line, at, 2.5, 255, 18, 1, 0, 300);
    }
}
