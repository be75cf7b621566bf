/*
 * Owns the camera and lights of a scene and passes the device, viewport and window size on to
 * them; the model is borrowed and may be null. Order matters: setDevice and resize reach the
 * camera that exists at that moment, and attachLights the lights added so far. A camera or light
 * made later needs the call again.
 */
#include "engine/SceneHolder.h"

#include "engine/AnimationSet.h"
#include "engine/GraphicObject.h"

#include "core/math/Vec3d.h"

#include <cmath>
#include <cstdio>

namespace {

platform::gfx::Vec3f toFloat(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

} // namespace

Camera* SceneHolder::createCamera(const Vec3d& position, const Vec3d& target, const Vec3d& up) {
    m_camera = std::make_unique<Camera>(position, target, up, cameraName);
    return m_camera.get();
}

Light* SceneHolder::addLight(const Vec3d& direction) {
    char name[32];
    std::snprintf(name, sizeof name, lightNameFormat, static_cast<int>(m_lights.size()) + 1);
    auto light = std::make_unique<Light>(name, lightKind);
    light->setPosition(toFloat(direction), {0.0f, 1.0f, 0.0f});
    // Each light has its own allocation, so pointers handed out earlier stay valid when the vector
    // grows.
    m_lights.push_back(std::move(light));
    return m_lights.back().get();
}

void SceneHolder::attachLights(const std::shared_ptr<platform::gfx::Viewport>& viewport) {
    // Held weakly, so this member does not keep the viewport alive.
    m_viewport = viewport;
    for (const auto& light : m_lights) {
        light->attachToViewport(viewport);
    }
}

void SceneHolder::setDevice(platform::gfx::Device3D* device) {
    m_device = device;
    if (m_camera) {
        m_camera->setDevice(device);
    }
}

void SceneHolder::resize(int width, int height) {
    if (m_camera) {
        m_camera->setAspect(width, height);
    }
}

void SceneHolder::setAnimationTime(float time) {
    if (m_model != nullptr && m_model->isAnimated() && m_model->animationSet() != nullptr) {
        m_model->animationSet()->setTime(time);
    }
}

void SceneHolder::fitModel() {
    if (m_model == nullptr) {
        return;
    }
    // Fixes the pose before measuring, so that the fit does not depend on the moment of the call.
    setAnimationTime(0.0f);
    platform::gfx::Vec3f min;
    platform::gfx::Vec3f max;
    m_model->getBoundingBox(min, max);
    float radius = 0.0f;
    bool first = true;
    // The three bits of corner choose max or min per axis: 5 (binary 101) is max.x, min.y, max.z.
    for (int corner = 0; corner < 8; ++corner) {
        const float x = (corner & 1) != 0 ? max.x : min.x;
        const float y = (corner & 2) != 0 ? max.y : min.y;
        const float z = (corner & 4) != 0 ? max.z : min.z;
        const float distance = std::sqrt(x * x + y * y + z * z);
        if (first || distance > radius) {
            radius = distance;
            first = false;
        }
    }
    // A farthest corner at distance 8 gives the scale 4 / 8 = 0.5. A box that is just the origin
    // would divide by zero and keeps its scale.
    if (radius != 0.0f) {
        m_model->setScale(fitRadius / radius);
    }
}
