#pragma once
// The end of a deploying enemy's firing animation: lays the entity it carries. The entity that
// plays the animation owns the callback, and the weapon lives as long as that entity.

#include "arena/parts/AnimationCallback.h"

class Entity;
class MWeapon;

class DeployCallback : public AnimationCallback {
public:
    DeployCallback(MWeapon& weapon, Entity& entity) : m_weapon(&weapon), m_entity(&entity) {}

    Entity* entity() const { return m_entity; }
    MWeapon* weapon() const { return m_weapon; }
    void set(MWeapon& weapon, Entity& entity) {
        m_weapon = &weapon;
        m_entity = &entity;
        m_armed = true;
    }
    void arm() override { write(true); }
    bool isArmed() const override { return read(); }
    void fire() override;
    bool read() const { return m_armed; }
    void write(bool armed) { m_armed = armed; }

private:
    MWeapon* m_weapon;
    Entity* m_entity;
    bool m_armed {false};
};
