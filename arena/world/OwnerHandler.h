#pragma once
// Whose an entity is: the owner kind (1 the local side, 2 the opponent's), the player record,
// the character a pod carries and the entity that owns it (a missile's shooter).

#include "core/events/EventTarget.h"

class Entity;
class OwnerSetEv;
class Player;
class Wub;

class OwnerHandler : public EventTarget {
public:
    explicit OwnerHandler(EventTarget* parent);

    int ownerKind() const { return m_ownerKind; }
    Player* player() const { return m_player; }
    Wub* wub() const { return m_wub; }
    Entity* owner() const { return m_owner; }

    void onOwnerSetEv(OwnerSetEv& event);

private:
    Wub* m_wub {nullptr};
    Player* m_player {nullptr};
    // Not owned; the world removes a shooter's missiles' links through the removal paths.
    Entity* m_owner {nullptr};
    int m_ownerKind {0};
};
