#pragma once
// Stands in for the presentation's GraphicHolder: one model of the level, loaded from the game
// folder through the engine.

#include "arena/level/LevelRecords.h"
#include "arena/parts/LevelGraphic.h"

#include <memory>

class TextureManager;

class StandInGraphicHolder : public LevelGraphic {
public:
    // Loads gameFolder + folder + "\" + model file; a model that does not load is logged and
    // leaves model() null.
    StandInGraphicHolder(const GraphicTypeInfo& info, const std::string& gameFolder);
    ~StandInGraphicHolder() override;

    const std::string& graphicTypeId() const override { return m_info.id; }
    bool cull() const override { return m_info.cull; }
    GraphicObject* model() const override { return m_model.get(); }
    void restoreTextures(platform::gfx::Device3D& device) override;

private:
    GraphicTypeInfo m_info;
    std::unique_ptr<TextureManager> m_textures;
    std::unique_ptr<GraphicObject> m_model;
};
