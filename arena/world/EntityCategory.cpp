/*
 * Turns a type string into an entity category, trying exact case-sensitive names first and a
 * prefix second.
 */
#include "arena/world/EntityCategory.h"

#include <array>
#include <utility>

bool categoryOfType(const std::string& type, EntityCategory& category) {
    // The plain name WEAPON gives OBSTACLE; the WEAPON category comes only from the prefix test
    // below.
    static const std::array<std::pair<const char*, EntityCategory>, 9> table {{
        {"MISSILE", EntityCategory::MISSILE},
        {"OBSTACLE", EntityCategory::OBSTACLE},
        {"Gate", EntityCategory::OBSTACLE},
        {"WEAPON", EntityCategory::OBSTACLE},
        {"POD", EntityCategory::POD},
        {"SPACESHIP", EntityCategory::SPACESHIP},
        {"TEXTENTITY", EntityCategory::TEXTENTITY},
        {"BONUS", EntityCategory::BONUS},
        {"WEAPONDISPLAY", EntityCategory::WEAPONDISPLAY},
    }};
    for (const auto& [name, value] : table) {
        if (type == name) {
            category = value;
            return true;
        }
    }
    // Shorter strings, even an empty one, simply compare unequal here.
    if (type.compare(0, 4, "WPN_") == 0) {
        category = EntityCategory::WEAPON;
        return true;
    }
    // The caller's category is left unchanged, so check the result before using it.
    return false;
}
