/*
 * Subscribes to three events on construction and logs or counts them. The MaxAlpha setting, cut to
 * an integer, is the number of time steps until the game hears that the time is over.
 */
#include "arena/standin/StandInCockpitViewer.h"

#include "arena/game/VGGame.h"
#include "core/events/GameEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/IniFile.h"

#include <algorithm>

StandInCockpitViewer::StandInCockpitViewer(VGGame& game)
    : EventTarget(&game, "CockpitViewer"), m_game(game),
      m_maxAlpha(static_cast<int>(game.settings().readFloat("Timer", "MaxAlpha", 0))) {
    on<&StandInCockpitViewer::onMessageOnGameWndEv>();
    on<&StandInCockpitViewer::onEndMessageOnGameWndEv>();
    on<&StandInCockpitViewer::onChangeTimeEv>();
}

void StandInCockpitViewer::onMessageOnGameWndEv(MessageOnGameWndEv& event) {
    m_messages.push_back({theClock().time(), event.text, event.duration, event.colour, event.size, event.y});
}

void StandInCockpitViewer::onEndMessageOnGameWndEv(EndMessageOnGameWndEv& event) {
    m_ended.push_back(event.text);
}

// The test is for equality, so the game is told once while later steps go on counting. A budget of
// 3 ends the game at the third event.
void StandInCockpitViewer::onChangeTimeEv(ChangeTimeEv& /*event*/) {
    // The budget is at least one step: the first count ends a game without one.
    if (++m_timeSteps == std::max(m_maxAlpha, 1)) {
        EndGameWithInfoEv end("GameOverTimerZero", 0, 40);
        m_game.execEvent(end);
    }
}
