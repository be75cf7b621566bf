/*
 * Stands in for the real window by storing the light slots and passing keys straight to the key
 * handler.
 */
#include "arena/game/NullSurface.h"

#include "core/settings/Log.h"

void NullSurface::addLight(int slot, const std::string& name, const Vec3d& position, const Vec3d& colour,
                           bool point, double range) {
    if (slot < 0 || slot >= maxLights) {
        logError("Light ID doesn't exist or > MAX_LIGHT !");
        return;
    }
    LightSlot& light = m_lights[static_cast<std::size_t>(slot)];
    if (!light.used) {
        light = {true, name, position, colour, point, range};
    } else {
        light.position = position;
        light.colour = colour;
        light.point = point;
        // As in GameWnd::addLight(), refilling a used slot keeps its name and sets lightRange, not
        // the range passed in.
        light.range = lightRange;
    }
}

void NullSurface::toggleColor(int slot, const Vec3d& colour) {
    if (slot < 0 || slot >= maxLights) {
        logError("Light ID doesn't exist or > MAX_LIGHT !");
        return;
    }
    m_lights[static_cast<std::size_t>(slot)].colour = colour;
}

// Calls the handler at once and leaves the key table alone, whereas pressKey() marks the key as
// down but does not record it.
void NullSurface::postKeyDown(int virtualKey) {
    m_keys.push_back(virtualKey);
    if (m_keyHandler) {
        m_keyHandler(virtualKey);
    }
}

void NullSurface::pressKey(int virtualKey) {
    m_keyTable.keyDown(virtualKey);
    if (m_keyHandler) {
        m_keyHandler(virtualKey);
    }
}
