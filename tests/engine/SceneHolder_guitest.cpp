// The scene of a 3D window on a device: the camera sets the transforms, the viewport puts its
// lights into the device's slots.

#include "engine/SceneHolder.h"

#include "core/math/Vec3d.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/Viewport.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

TEST(SceneHolderDevice, CameraAndLitLightsReachTheDevice) {
    auto device = Device3D::create(64, 64);
    ASSERT_NE(device, nullptr) << Device3D::lastCreateError();
    // Slot 5 lies beyond the three lights of this scene, so it goes dark only if applying the
    // viewport also switches off slots that it does not fill. Without this line the last check
    // would pass on any fresh device.
    device->lightEnable(5, true); // left from an earlier scene

    SceneHolder scene(nullptr);
    scene.createCamera({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    scene.resize(800, 600);
    for (const Vec3d& direction : {Vec3d {1, -0.01, 1}, Vec3d {-1, -0.01, -1}, Vec3d {0, 1, 0}}) {
        scene.addLight(direction)->setColor(1, 1, 1);
    }
    // Taking green away from light 1 alone makes the slots tell apart: green 0 in slot 1 and 1 in
    // slots 0 and 2 shows that the lights arrive in the order they were added.
    scene.light(1).setColor(1, 0, 0);
    auto viewport = std::make_shared<Viewport>();
    scene.attachLights(viewport);
    // View and projection were worked out before the scene had a device, so they have to be handed
    // over once it gets one.
    scene.setDevice(device.get());
    viewport->apply(*device);

    EXPECT_EQ(device->getTransform(TransformState::View), scene.camera()->view());
    EXPECT_EQ(device->getTransform(TransformState::Projection), scene.camera()->projection());
    EXPECT_EQ(device->getTransform(TransformState::World), Matrix::identity());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(device->isLightEnabled(slot)) << slot;
        platform::gfx::Light light;
        ASSERT_TRUE(device->getLight(slot, light));
        EXPECT_EQ(light.direction.x, scene.light(static_cast<std::size_t>(slot)).lightObject().direction.x);
        EXPECT_EQ(light.color.g, slot == 1 ? 0.0f : 1.0f) << slot;
    }
    EXPECT_FALSE(device->isLightEnabled(3));
    EXPECT_FALSE(device->isLightEnabled(5));
}
