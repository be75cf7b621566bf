#pragma once
// A light of a 3D window: a scene frame that keeps the light's name and orientation, with the
// light object it hands to its viewport, which it adds to or removes from as it goes on or off.

#include "engine/SceneFrame.h"
#include "platform/gfx/GfxTypes.h"

#include <memory>
#include <string>

namespace platform::gfx {
class Viewport;
}

class Light : public SceneFrame {
public:
    // Bit of a kind: a point light; without it the light is directional.
    static constexpr int pointKind = 0x1;
    // A light counts as on above this range, with a colour that is not black.
    static constexpr float onRange = 0.1f;

    Light(const std::string& name, int kind);
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;
    // Gives up the light object; a viewport that holds it keeps it.
    ~Light() override = default;

    // A fresh description of that kind (white, range 0); the light object gets it with the next
    // change that sets the description.
    void setType(int kind);
    // Orientation (vector, up); position and direction of the light := vector.
    bool setPosition(const platform::gfx::Vec3f& vector, const platform::gfx::Vec3f& up);
    // Range with attenuation (0, 1, 0). An attached light that is now off leaves its viewport; one
    // that has just come on joins it.
    void setRange(float range);
    // Red, green and blue (alpha kept); an attached light joins or leaves its viewport when it
    // comes on or goes off.
    void setColor(float red, float green, float blue);
    // Adds the light to the viewport whether it is on or not. The viewport is not owned: once it
    // has gone, changes reach no viewport.
    void attachToViewport(const std::shared_ptr<platform::gfx::Viewport>& viewport);

    bool isOn() const;
    // The description being edited, and the one the light object was last given.
    const platform::gfx::Light& description() const { return m_description; }
    const platform::gfx::Light& lightObject() const { return *m_object; }
    std::shared_ptr<platform::gfx::Viewport> viewport() const { return m_viewport.lock(); }

private:
    // SetLight: the light object takes the description.
    bool setLight();

    platform::gfx::Light m_description;
    std::shared_ptr<platform::gfx::Light> m_object {std::make_shared<platform::gfx::Light>()};
    std::weak_ptr<platform::gfx::Viewport> m_viewport;
};
