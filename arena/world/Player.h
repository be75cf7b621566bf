#pragma once
// One of the two players of a game: its name and kind, the ship it flies, the characters it
// brought into the game and those it won there.

#include <string>
#include <vector>

class Entity;
class Wub;

class Player {
public:
    static constexpr int local = 1;
    static constexpr int opponent = 2;

    Player(std::string aName, int aKind, std::vector<Wub*> theBrought)
        : name(std::move(aName)), kind(aKind), brought(std::move(theBrought)) {}

    std::string name;
    int kind {0};
    // Set by the world when it makes the ship; not owned.
    Entity* ship {nullptr};
    // Not owned: the characters belong to the catalogue or to the game's opponent list.
    std::vector<Wub*> brought;
    std::vector<Wub*> won;
};
