#pragma once
// What the arena core asks of one loaded model of the level (the presentation's GraphicHolder):
// its graphic type, the model, and its textures after the device was rebuilt.

#include "core/math/Vec3d.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <string>

class GraphicObject;
namespace platform::gfx {
class Device3D;
}

class LevelGraphic {
public:
    LevelGraphic() = default;
    LevelGraphic(const LevelGraphic&) = delete;
    LevelGraphic& operator=(const LevelGraphic&) = delete;
    virtual ~LevelGraphic() = default;

    virtual const std::string& graphicTypeId() const = 0;
    // Drawn only nearer than the far clipping distance.
    virtual bool cull() const = 0;
    // The loaded model, or nullptr when it could not be loaded.
    virtual GraphicObject* model() const = 0;
    virtual void restoreTextures(platform::gfx::Device3D& device) = 0;

    // Draws the model under the world matrix; a graphic without a model draws nothing.
    virtual void render(platform::gfx::Device3D& /*device*/, std::uint32_t /*renderFlags*/,
                        const platform::gfx::Matrix& /*world*/) const {}
    // The model-space box and half the diagonal of its footprint; zero without a model.
    virtual const Vec3d& boxMin() const { return noBox(); }
    virtual const Vec3d& boxMax() const { return noBox(); }
    virtual double radius() const { return 0.0; }

private:
    static const Vec3d& noBox() {
        static const Vec3d origin;
        return origin;
    }
};
