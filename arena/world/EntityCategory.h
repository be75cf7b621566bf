#pragma once
// The category of an arena entity, fixed by its type string.

#include <string>

enum class EntityCategory : int {
    MISSILE = 0,
    OBSTACLE = 1,
    POD = 2,
    SPACESHIP = 3,
    TEXTENTITY = 4,
    BONUS = 5,
    // Any type that begins with "WPN_": a piece of weapon ammunition.
    WEAPON = 6,
    WEAPONDISPLAY = 7,
};

// The category of a type string (exact comparisons), or false for a type outside the table.
bool categoryOfType(const std::string& type, EntityCategory& category);
