/*
 * Draws a textured model that turns about the vertical axis to face the viewer. Each sprite has
 * its own texture manager and model, so changing its texture does not affect other sprites.
 * Failures while loading are logged and the sprite is still built; without its texture,
 * changeTexture does nothing. Each draw works out a new matrix and remembers the last usable
 * facing for the moments when the viewer gives none.
 */
#include "arena_presentation/graphics/Sprite.h"

#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "engine/TextureHolder.h"
#include "engine/TextureManager.h"
#include "platform/gfx/Device3D.h"

#include <cstdio>

namespace {

// Below this horizontal length the viewer counts as straight above or below.
constexpr double minimumFacing = 1e-9;

} // namespace

// The model keeps to the manager passed here, so m_textures must be declared before m_model. The
// texture is looked up after the load, among those the manager holds by then.
Sprite::Sprite(const std::string& dirName, const std::string& xFileName, const std::string& txDirName,
               const std::string& txFileName)
    : m_textures(std::make_unique<TextureManager>(txDirName)),
      m_model(std::make_unique<GraphicObject>(dirName, xFileName, *m_textures)) {
    if (m_model->load() != 0) {
        logError("Could not load " + dirName + xFileName + " - check folder, files and textures names");
    }
    m_texture = m_textures->findTexture(txFileName);
    if (m_texture) {
        m_texture->setHasAlpha(true, TextureHolder::alphaTopLeftKey, "");
        return;
    }
    char names[1024];
    // Long names are cut to fit the buffer, and the text is still terminated.
    std::snprintf(names, sizeof names, "dirName:%s  xFileName:%s  txDirName:%s  txFileName:%s",
                  dirName.c_str(), xFileName.c_str(), txDirName.c_str(), txFileName.c_str());
    const std::string line = std::string("Sprite::Sprite  could not find the texture holder with ") + names;
    logError(line);
    traceLine(line);
}

Sprite::~Sprite() {
    // The model's textures live in the manager: the model goes first.
    m_model.reset();
}

platform::gfx::Matrix Sprite::facingMatrix(const Vec3d& position, const Vec3d& viewer) {
    // The height difference is left out, so the sprite stays upright. For position (3, 1, 4) and
    // viewer (0, 9, 0), flat is (3, 0, 4) with length 5; the facing is (0.6, 0, 0.8), pointing
    // away from the viewer, and the side row is (0.8, 0, -0.6).
    const Vec3d flat(position.x - viewer.x, 0, position.z - viewer.z);
    // With the viewer straight above or below there is no direction to normalise, so the previous
    // facing is kept.
    if (flat.length() >= minimumFacing) {
        m_facing = flat.normalized();
    }
    const Vec3d up(0, 1, 0);
    const Vec3d rows[4] = {up.cross(m_facing).normalized(), up, m_facing, position};
    platform::gfx::Matrix m;
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = static_cast<float>(rows[r].x);
        m.m[r][1] = static_cast<float>(rows[r].y);
        m.m[r][2] = static_cast<float>(rows[r].z);
        m.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    return m;
}

void Sprite::draw(platform::gfx::Device3D& device, const Vec3d& position, const Vec3d& viewer) {
    const platform::gfx::Matrix world = facingMatrix(position, viewer);
    // Depth writing is off while the sprite is drawn, so its transparent parts do not hide what is
    // drawn later. The earlier state is put back, whichever it was.
    const std::uint32_t zWrite = device.getRenderState(platform::gfx::RenderState::ZWriteEnable);
    device.setRenderState(platform::gfx::RenderState::ZWriteEnable, 0);
    m_model->renderAt(device, static_cast<std::uint32_t>(m_renderFlags), world);
    device.setRenderState(platform::gfx::RenderState::ZWriteEnable, zWrite);
}

void Sprite::restoreTextures(platform::gfx::Device3D& device) {
    m_textures->restoreAll(&device);
}

void Sprite::changeTexture(const std::string& file, platform::gfx::Device3D& device) {
    if (m_texture) {
        m_texture->changeTextureImage(file);
        // The new image is brought to the device at once, without waiting for the next
        // restoreTextures.
        m_texture->restoreTexture(&device);
    }
}
