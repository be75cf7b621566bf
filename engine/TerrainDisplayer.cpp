/*
 * Ties one model to the texture manager it draws with, and passes drawing and texture restoring on
 * to them.
 */
#include "engine/TerrainDisplayer.h"

#include "core/settings/Log.h"

TerrainDisplayer::TerrainDisplayer(const std::string& folder, const std::string& file)
    : _textures(std::make_unique<TextureManager>(folder)) {
    _model = std::make_unique<GraphicObject>(folder, file, *_textures);
    // A failed load is only logged, so _model stays non-null for render and model().
    const int result = _model->load();
    if (result != 0) {
        logError("TerrainDisplayer couldnt load the terrain " + _model->path() + " (result " +
                 std::to_string(result) + ")");
    }
}

TerrainDisplayer::~TerrainDisplayer() {
    traceLine("~TerrainDisplayer()");
    // The model was built with a reference to the manager; default member destruction would free
    // the textures first.
    _model.reset();
    _textures.reset();
}

void TerrainDisplayer::render(platform::gfx::Device3D& device, std::uint32_t flags) {
    _model->render(device, flags);
}

void TerrainDisplayer::restoreTextures(platform::gfx::Device3D* device) {
    _textures->restoreAll(device);
}
