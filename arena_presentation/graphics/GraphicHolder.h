#pragma once
// One loaded model of the level, shared by every entity of its graphic type: the model with its
// texture folder, the type id entities find it by, its model-space box and its horizontal radius.

#include "arena/parts/LevelGraphic.h"
#include "core/math/Vec3d.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class TextureManager;

class GraphicHolder : public LevelGraphic {
public:
    // Loads folder + file with a texture folder of its own. folder ends with a separator.
    GraphicHolder(std::string typeId, std::string folder, std::string file, bool distanceCulled);
    // Loads folder + file drawing every mesh with textureName from the caller's textures.
    GraphicHolder(std::string typeId, std::string folder, std::string file, const std::string& textureName,
                  TextureManager& textures);
    ~GraphicHolder() override;

    void render(platform::gfx::Device3D& device, std::uint32_t renderFlags,
                const platform::gfx::Matrix& world) const override;
    // Scales the model and takes its box and radius again.
    void setScale(const Vec3d& scale);

    const Vec3d& boxMin() const override { return m_boxMin; }
    const Vec3d& boxMax() const override { return m_boxMax; }
    double radius() const override { return m_radius; }
    bool distanceCulled() const { return m_distanceCulled; }

    const std::string& graphicTypeId() const override { return m_typeId; }
    bool cull() const override { return m_distanceCulled; }
    // None when the model could not be loaded.
    GraphicObject* model() const override { return m_loaded ? m_model.get() : nullptr; }
    void restoreTextures(platform::gfx::Device3D& device) override;

private:
    void load();
    void takeBox();

    std::string m_typeId;
    std::string m_folder;
    std::string m_file;
    bool m_distanceCulled {false};
    std::unique_ptr<TextureManager> m_ownTextures;
    TextureManager* m_textures {nullptr};
    std::unique_ptr<GraphicObject> m_model;
    bool m_loaded {false};
    Vec3d m_boxMin;
    Vec3d m_boxMax;
    double m_radius {0};
};
