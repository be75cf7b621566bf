/*
 * Keeps a light twice: as a description that the setters edit, and as a shared object that the
 * viewport is given. setLight() copies the first over the second, so the object keeps its identity
 * through every change. setRange() and setColor() also compare isOn() with its earlier answer to
 * decide whether the object joins or leaves the viewport.
 */
#include "engine/Light.h"

#include "platform/gfx/Viewport.h"

namespace {

constexpr platform::gfx::Vec3f pointPlace {0.1f, 0.1f, 0.1f};
constexpr platform::gfx::Vec3f directionalPlace {0.0f, 0.0f, 0.1f};

} // namespace

Light::Light(const std::string& name, int kind) {
    setName(name);
    setType(kind);
    setLight();
}

void Light::setType(int kind) {
    platform::gfx::Light description;
    description.color = {1.0f, 1.0f, 1.0f, 0.0f};
    const bool point = (kind & pointKind) != 0;
    description.type = point ? platform::gfx::LightType::Point : platform::gfx::LightType::Directional;
    description.position = point ? pointPlace : directionalPlace;
    description.direction = description.position;
    m_description = description;
}

bool Light::setLight() {
    *m_object = m_description;
    return true;
}

bool Light::setPosition(const platform::gfx::Vec3f& vector, const platform::gfx::Vec3f& up) {
    setOrientation(vector, up);
    m_description.position = vector;
    m_description.direction = vector;
    return setLight();
}

// Alpha does not count: a range of 5 with colour (0, 0, 0) is off whatever its alpha.
bool Light::isOn() const {
    const auto& c = m_description.color;
    return m_description.range > onRange && (c.r != 0.0f || c.g != 0.0f || c.b != 0.0f);
}

void Light::setRange(float range) {
    // Must be asked before the edit, since isOn() reads the description that is about to change.
    const bool wasOn = isOn();
    m_description.range = range;
    m_description.attenuation0 = 0.0f;
    m_description.attenuation1 = 1.0f;
    m_description.attenuation2 = 0.0f;
    setLight();
    if (const auto viewport = m_viewport.lock()) {
        // Removal does not depend on wasOn, because attachToViewport() may have added the light
        // while it was off.
        if (!isOn()) {
            viewport->deleteLight(m_object.get());
        } else if (!wasOn) {
            viewport->addLight(m_object);
        }
    }
}

void Light::setColor(float red, float green, float blue) {
    const bool wasOn = isOn();
    m_description.color.r = red;
    m_description.color.g = green;
    m_description.color.b = blue;
    setLight();
    if (const auto viewport = m_viewport.lock()) {
        if (wasOn && !isOn()) {
            viewport->deleteLight(m_object.get());
        } else if (!wasOn && isOn()) {
            viewport->addLight(m_object);
        }
    }
}

void Light::attachToViewport(const std::shared_ptr<platform::gfx::Viewport>& viewport) {
    m_viewport = viewport;
    if (viewport) {
        viewport->addLight(m_object);
    }
}
