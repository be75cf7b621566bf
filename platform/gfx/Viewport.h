#pragma once
// The lights of one 3D window's viewport: the scene's light frames add and remove their light
// objects, and the viewport puts them into the device's light slots in the order they came.

#include "platform/gfx/GfxTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform::gfx {

class Device3D;

class Viewport {
public:
    // The viewport keeps the light object alive while it holds it. False (nothing added) when
    // the light is already there.
    bool addLight(std::shared_ptr<const Light> light);
    // False when the light is not there.
    bool deleteLight(const Light* light);
    bool hasLight(const Light* light) const;
    std::size_t lightCount() const { return m_lights.size(); }

    // Slot i gets the i-th light, enabled; every other slot is disabled. Lights beyond the
    // device's slots are left out.
    void apply(Device3D& device) const;

private:
    std::vector<std::shared_ptr<const Light>> m_lights;
};

} // namespace platform::gfx
