#pragma once
// One loaded .x model: its scene tree under the frame "TheRoot", its keyframe animation or
// texture flip-book, and one reference on the texture manager it shares with its owner's other
// models. Loading, drawing in the two passes, measuring and animation control.

#include "engine/AnimationSet.h"
#include "engine/SceneFrame.h"
#include "engine/TextureFlipbook.h"

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gfx {
class Device3D;
}
class CollisionBody;
class SceneMesh;
class TextureManager;
class Vec3d;
class XDataObject;

class GraphicObject {
public:
    static constexpr const char* rootName = "TheRoot";
    // Names are read into a buffer of this many bytes: longer ones fail to read.
    static constexpr std::size_t nameBufferSize = 80;
    // Bits of the flags word of the render calls (bit 0, the pass, is set by the object).
    static constexpr std::uint32_t drawBoundingBoxFlag = 0x04;
    static constexpr std::uint32_t wireframeFlag = 0x10;
    static constexpr std::uint32_t gridXZFlag = 0x20;
    static constexpr std::uint32_t gridXYFlag = 0x40;
    // Texels at or below this alpha are not drawn by renderAt on models with alpha textures.
    static constexpr std::uint32_t alphaReference = 127;
    // The debug grids reach from -gridExtent to gridExtent.
    static constexpr int gridExtent = 7;
    // Height of the bounding-box footprint drawn by drawBoundingBox, and its colour.
    static constexpr float boundingBoxHeight = 0.5f;
    static constexpr platform::gfx::Argb boundingBoxColor = 0xFFFFFF00;

    // The folder gets a trailing backslash unless it is empty or has one; path = folder + file.
    GraphicObject(const std::string& folder, const std::string& fileName, TextureManager& textures);
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;
    ~GraphicObject();

    // Textures are looked up under this name instead of the file's while the override is on.
    void setTextureOverride(const std::string& name, bool on);

    // Reads the file at path(), replacing any earlier model. 0 on success, else the reader's
    // result (logged; the object then has no tree). Throws Exception when an animation set's
    // name cannot be read.
    [[nodiscard]] int load();

    int render(platform::gfx::Device3D& device, std::uint32_t flags);
    int renderOverlay(platform::gfx::Device3D& device, std::uint32_t flags);
    int renderAt(platform::gfx::Device3D& device, std::uint32_t flags, const platform::gfx::Matrix& world);
    void drawBoundingBox(platform::gfx::Device3D& device);

    void getBoundingBox(platform::gfx::Vec3f& min, platform::gfx::Vec3f& max) const;
    void buildCollisionBody(CollisionBody& body) const;
    void setScale(float factor);
    void setScale(const Vec3d& factors);

    bool advanceAnimation(float step);
    void startAnimation(float time);
    void stopAnimation();
    // Playing on or off, keeping the animation time (pause and resume of an arena entity).
    void setAnimationPlaying(bool playing);
    // Back to the animation's start without changing whether it plays.
    void rewindAnimation();

    SceneFrame* root() const { return m_root.get(); }
    AnimationSet* animationSet() const { return m_animationSet.get(); }
    TextureFlipbook* flipbook() const { return m_flipbook.get(); }
    // The textures of the model's type, shared with its other models.
    TextureManager& textures() const { return m_textures; }
    const std::string& folder() const { return m_folder; }
    const std::string& path() const { return m_path; }
    bool hasAlphaTextures() const { return m_alphaTextures; }
    bool isAnimated() const { return m_animated; }
    bool flipbookActive() const { return m_flipbookActive; }
    bool isPlaying() const { return m_playing; }

    // The debug grids of the flags (gridXZFlag, gridXYFlag) as lines with the device's transforms.
    static void drawGrids(platform::gfx::Device3D& device, std::uint32_t flags);

private:
    bool loadFrame(const XDataObject& frameData, SceneFrame& parent);
    bool loadMesh(const XDataObject& meshData, SceneFrame& parent);
    void loadMaterialList(const XDataObject& listData, SceneMesh& mesh);
    void loadMaterial(const XDataObject& materialData, SceneMesh& mesh, int slot);
    void loadTextureFlipbook(SceneMesh& mesh, const std::string& textureName);
    void loadAnimationSet(const XDataObject& setData, SceneFrame& root);
    bool loadAnimation(const XDataObject& animationData, SceneFrame& root, AnimationSet& set);
    void loadAnimationKey(const XDataObject& keyData, AnimationTrack& track);

    std::unique_ptr<SceneFrame> m_root;
    std::unique_ptr<AnimationSet> m_animationSet;
    std::unique_ptr<TextureFlipbook> m_flipbook;
    TextureManager& m_textures;
    std::string m_folder;
    std::string m_path;
    bool m_alphaTextures {false};
    bool m_animated {false};
    bool m_flipbookActive {false};
    bool m_playing {false};
    std::string m_textureOverrideName;
    bool m_textureOverride {false};
};
