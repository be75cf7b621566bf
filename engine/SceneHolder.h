#pragma once
// The scene of one 3D window: the model shown (not owned), its camera and its lights, handed the
// window's device and viewport again after every rebuild of its 3D environment.

#include "engine/Camera.h"
#include "engine/Light.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform::gfx {
class Device3D;
class Viewport;
} // namespace platform::gfx
class GraphicObject;
class Vec3d;

class SceneHolder {
public:
    static constexpr const char* cameraName = "The Camera";
    static constexpr const char* lightNameFormat = "Light - %d";
    // The kind of the lights addLight makes: directional.
    static constexpr int lightKind = 2;
    // fitModel scales the model into a sphere of this radius about the origin.
    static constexpr float fitRadius = 4.0f;

    explicit SceneHolder(GraphicObject* model) : m_model(model) {}
    SceneHolder(const SceneHolder&) = delete;
    SceneHolder& operator=(const SceneHolder&) = delete;

    // A new camera named "The Camera" in place of any earlier one.
    Camera* createCamera(const Vec3d& position, const Vec3d& target, const Vec3d& up);
    // A directional light along direction, named "Light - n" with n its number from 1.
    Light* addLight(const Vec3d& direction);
    // Every light, in order, joins the viewport.
    void attachLights(const std::shared_ptr<platform::gfx::Viewport>& viewport);
    // The device (not owned) goes to the camera, which sets its transforms.
    void setDevice(platform::gfx::Device3D* device);
    void resize(int width, int height);
    // The animation time of an animated model.
    void setAnimationTime(float time);
    // Scales the model so that its bounding box fits in a sphere of fitRadius about the origin,
    // taken at animation time 0.
    void fitModel();

    GraphicObject* model() const { return m_model; }
    platform::gfx::Device3D* device() const { return m_device; }
    std::shared_ptr<platform::gfx::Viewport> viewport() const { return m_viewport.lock(); }
    Camera* camera() const { return m_camera.get(); }
    std::size_t lightCount() const { return m_lights.size(); }
    Light& light(std::size_t index) const { return *m_lights.at(index); }

private:
    GraphicObject* m_model {nullptr};
    platform::gfx::Device3D* m_device {nullptr};
    std::weak_ptr<platform::gfx::Viewport> m_viewport;
    std::unique_ptr<Camera> m_camera;
    std::vector<std::unique_ptr<Light>> m_lights;
};
