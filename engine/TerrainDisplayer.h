#pragma once
// The ground of an arena level: one .x model with its own texture folder, drawn each frame before
// the arena's objects.

#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gfx {
class Device3D;
}

class TerrainDisplayer {
public:
    // Loads folder + file with the textures of folder. A model that does not load is logged and
    // leaves the terrain empty: it then draws nothing.
    TerrainDisplayer(const std::string& folder, const std::string& file);
    TerrainDisplayer(const TerrainDisplayer&) = delete;
    TerrainDisplayer& operator=(const TerrainDisplayer&) = delete;
    // Traces "~TerrainDisplayer()" when tracing is on; the model goes before its textures.
    ~TerrainDisplayer();

    // Draws the model with the device's material; the model's changes to the flags stay inside.
    void render(platform::gfx::Device3D& device, std::uint32_t flags);
    void restoreTextures(platform::gfx::Device3D* device);

    const GraphicObject& model() const { return *_model; }
    TextureManager& textures() const { return *_textures; }

private:
    std::unique_ptr<GraphicObject> _model;
    std::unique_ptr<TextureManager> _textures;
};
