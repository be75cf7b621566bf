#pragma once
// A textured model that stays upright and turns about the vertical axis to face the viewer: the
// character's picture on a pod.

#include "core/math/Vec3d.h"
#include "platform/gfx/GfxTypes.h"

#include <memory>
#include <string>

class GraphicObject;
class TextureHolder;
class TextureManager;
namespace platform::gfx {
class Device3D;
}

class Sprite {
public:
    // The model's file names its picture, which therefore loads from txDirName.
    Sprite(const std::string& dirName, const std::string& xFileName, const std::string& txDirName,
           const std::string& txFileName);
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void draw(platform::gfx::Device3D& device, const Vec3d& position, const Vec3d& viewer);
    void restoreTextures(platform::gfx::Device3D& device);
    // A new picture for the sprite, made on the device at once.
    void changeTexture(const std::string& file, platform::gfx::Device3D& device);

    // The matrix the sprite is drawn with; a viewer straight above or below keeps the last facing.
    platform::gfx::Matrix facingMatrix(const Vec3d& position, const Vec3d& viewer);
    TextureHolder* texture() const { return m_texture.get(); }

private:
    std::unique_ptr<TextureManager> m_textures;
    std::unique_ptr<GraphicObject> m_model;
    std::shared_ptr<TextureHolder> m_texture;
    int m_renderFlags {0};
    Vec3d m_facing {0, 0, 1};
};
