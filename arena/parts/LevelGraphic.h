#pragma once
// What the arena core asks of one loaded model of the level (the presentation's GraphicHolder):
// its graphic type, the model, and its textures after the device was rebuilt.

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
};
