/*
 * Keeps shared light objects in the order they were added, identified by pointer, and copies them
 * to a device when apply runs. Adding or deleting a light changes nothing on the device until the
 * next apply.
 */
#include "platform/gfx/Viewport.h"

#include "platform/gfx/Device3D.h"

#include <algorithm>

namespace platform::gfx {

bool Viewport::addLight(std::shared_ptr<const Light> light) {
    if (!light || hasLight(light.get())) {
        return false;
    }
    m_lights.push_back(std::move(light));
    return true;
}

bool Viewport::deleteLight(const Light* light) {
    const auto found = std::find_if(m_lights.begin(), m_lights.end(),
                                    [light](const auto& held) { return held.get() == light; });
    if (found == m_lights.end()) {
        return false;
    }
    // Later lights move down one place, so the next apply puts them one slot lower.
    m_lights.erase(found);
    return true;
}

bool Viewport::hasLight(const Light* light) const {
    return std::any_of(m_lights.begin(), m_lights.end(),
                       [light](const auto& held) { return held.get() == light; });
}

void Viewport::apply(Device3D& device) const {
    for (int slot = 0; slot < Device3D::maxLights; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        if (index < m_lights.size()) {
            device.setLight(slot, *m_lights[index]);
        }
        // Disabling the slots past the end turns off lights an earlier apply left on.
        device.lightEnable(slot, index < m_lights.size());
    }
}

} // namespace platform::gfx
