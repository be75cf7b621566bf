/*
 * Loads one model together with a texture manager of its own for the model's folder. A failed load
 * does not throw, so the holder still exists and its users have to test model() for null.
 */
#include "arena/standin/StandInGraphicHolder.h"

#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"

StandInGraphicHolder::StandInGraphicHolder(const GraphicTypeInfo& info, const std::string& gameFolder)
    : m_info(info) {
    const std::string folder = gameFolder + info.folder + "\\";
    m_textures = std::make_unique<TextureManager>(folder);
    auto model = std::make_unique<GraphicObject>(folder, info.modelFile, *m_textures);
    // load() answers 0 on success; a model that failed is dropped here instead of being handed
    // out.
    if (model->load() == 0) {
        m_model = std::move(model);
    } else {
        logError("the model of " + info.id + " could not be loaded: " + folder + info.modelFile);
    }
}

StandInGraphicHolder::~StandInGraphicHolder() {
    // The model's textures live in the manager: the model goes first.
    m_model.reset();
}

void StandInGraphicHolder::restoreTextures(platform::gfx::Device3D& device) {
    if (m_textures) {
        m_textures->restoreAll(&device);
    }
}
