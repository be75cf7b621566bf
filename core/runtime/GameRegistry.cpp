/*
 * Holds the running game and its serial number, and resolves a game slot only while the game with
 * the caller's serial is running.
 */
#include "core/runtime/GameRegistry.h"

#include <atomic>

namespace {

GameRegistry* g_runningGame = nullptr;
std::atomic<std::uint64_t> g_runningSerial {0};
std::uint64_t g_lastSerial = 0;

} // namespace

GameRegistry* runningGame() {
    return g_runningGame;
}

void setRunningGame(GameRegistry* game) {
    g_runningGame = game;
    // Serials count up from 1, so 0 stands for no running game.
    g_runningSerial.store(game != nullptr ? ++g_lastSerial : 0, std::memory_order_release);
}

std::uint64_t runningGameSerial() {
    return g_runningSerial.load(std::memory_order_acquire);
}

EventTarget* resolveGameSlot(Receiver slot, std::uint64_t gameSerial) {
    GameRegistry* game = runningGame();
    if (game == nullptr || runningGameSerial() != gameSerial) {
        return nullptr;
    }
    return game->gameSlot(slot);
}
