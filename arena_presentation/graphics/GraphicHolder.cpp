/*
 * Loads one model with its textures and keeps its box and radius ready for the entities that share
 * it. Both constructors end in load, which also measures the model. A failed load is logged and
 * remembered but does not throw: the holder still exists, draws nothing and gives no model. The
 * textures come either from a manager the holder owns or from one the caller lends.
 */
#include "arena_presentation/graphics/GraphicHolder.h"

#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"

#include <cmath>

// The parameters are moved from, so the later steps use the members. m_folder has to be
// initialised before m_ownTextures, and that before m_textures, which follows the order of
// declaration in the class.
GraphicHolder::GraphicHolder(std::string typeId, std::string folder, std::string file, bool distanceCulled)
    : m_typeId(std::move(typeId)), m_folder(std::move(folder)), m_file(std::move(file)),
      m_distanceCulled(distanceCulled), m_ownTextures(std::make_unique<TextureManager>(m_folder)),
      m_textures(m_ownTextures.get()) {
    m_model = std::make_unique<GraphicObject>(m_folder, m_file, *m_textures);
    load();
}

// The lent manager must outlive this holder. The override is set before the load, and
// m_distanceCulled keeps its default of false.
GraphicHolder::GraphicHolder(std::string typeId, std::string folder, std::string file,
                             const std::string& textureName, TextureManager& textures)
    : m_typeId(std::move(typeId)), m_folder(std::move(folder)), m_file(std::move(file)),
      m_textures(&textures) {
    m_model = std::make_unique<GraphicObject>(m_folder, m_file, *m_textures);
    m_model->setTextureOverride(textureName, true);
    load();
}

GraphicHolder::~GraphicHolder() {
    // The model's textures live in the manager: the model goes first.
    m_model.reset();
}

void GraphicHolder::load() {
    m_loaded = m_model->load() == 0;
    if (!m_loaded) {
        const std::string line =
            "Could not load " + m_folder + m_file + " - check folder, files and textures names";
        logError(line);
        traceLine(line);
    }
    takeBox();
}

void GraphicHolder::takeBox() {
    platform::gfx::Vec3f low;
    platform::gfx::Vec3f high;
    if (m_loaded) {
        m_model->getBoundingBox(low, high);
    }
    m_boxMin = Vec3d(low.x, low.y, low.z);
    m_boxMax = Vec3d(high.x, high.y, high.z);
    // The height does not count: half the diagonal of the footprint.
    m_radius = std::sqrt((m_boxMax.x - m_boxMin.x) * (m_boxMax.x - m_boxMin.x) +
                         (m_boxMax.z - m_boxMin.z) * (m_boxMax.z - m_boxMin.z)) /
               2.0;
}

void GraphicHolder::render(platform::gfx::Device3D& device, std::uint32_t renderFlags,
                           const platform::gfx::Matrix& world) const {
    if (m_loaded) {
        m_model->renderAt(device, renderFlags, world);
    }
}

// The model is shared, so each entity drawing from this holder changes size. The box is taken
// after the scaling because the radius is worked out from it.
void GraphicHolder::setScale(const Vec3d& scale) {
    m_model->setScale(scale);
    takeBox();
}

// With a lent manager this restores all of that manager's textures, not just those of this model.
void GraphicHolder::restoreTextures(platform::gfx::Device3D& device) {
    m_textures->restoreAll(&device);
}
