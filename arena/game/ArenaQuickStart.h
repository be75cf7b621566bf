#pragma once
// The smallest owner of an arena game: it becomes the root's active module, makes the game,
// sends LoadGameEv with the characters the user brings, and deletes the game when ExitGameEv has
// passed through it. The program uses it to open a game straight away; the lobby owns games the
// same way.

#include "arena/parts/ArenaComponents.h"
#include "core/events/EventTarget.h"

#include <memory>
#include <string>
#include <vector>

class ExitGameEv;
class GlobalControl;
class VGGame;
class Wub;

class ArenaQuickStart : public EventTarget {
public:
    ArenaQuickStart(GlobalControl& root, ArenaComponents components = {});
    ~ArenaQuickStart() override;

    // Starts a game of the root's current level: gameFolder ends in a separator; opponents is the
    // opponent list "type*folder*id[*name]+...".
    void start(const std::string& gameFolder, std::vector<Wub*> wubs, const std::string& playerName,
               const std::string& opponents);

    VGGame* game() const { return m_game.get(); }
    int gamesEnded() const { return m_gamesEnded; }

    void onExitGameEv(ExitGameEv& event);

private:
    GlobalControl& m_root;
    ArenaComponents m_components;
    std::unique_ptr<VGGame> m_game;
    int m_gamesEnded {0};
};
