#pragma once
// A character's model as the catalogue drives it, on a GraphicObject; the views reach the object
// itself through graphicObject() to draw it.

#include "engine/GraphicObject.h"

#include "core/catalogue/WubModel.h"

class TextureManager;

class GraphicWubModel final : public WubModel {
public:
    GraphicWubModel(const std::string& folder, const std::string& fileName, TextureManager& textures)
        : m_object(folder, fileName, textures) {}

    int load() override { return m_object.load(); }
    // Without a loaded tree there is nothing to turn.
    void setAutoRotation(const Vec3d& axis, double anglePerFrame) override;
    bool hasAnimation() const override { return m_object.animationSet() != nullptr; }
    bool isAnimationPlaying() const override { return m_object.isPlaying(); }
    void startAnimation() override { m_object.startAnimation(0); }
    void stopAnimation() override { m_object.stopAnimation(); }

    GraphicObject& graphicObject() { return m_object; }

private:
    GraphicObject m_object;
};
