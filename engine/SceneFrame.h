#pragma once
// A frame of the scene tree: a local transform over its children, with an optional scale and an
// optional auto-rotation that advances each time the frame is drawn. Lights and cameras are
// frames too.

#include "engine/SceneNode.h"

#include <optional>

class Vec3d;

class SceneFrame : public SceneNode {
public:
    // The angle of the auto-rotation wraps when it exceeds this many radians.
    static constexpr float fullTurn = 6.2831855f;

    SceneFrame() = default;

    const platform::gfx::Matrix& localMatrix() const { return m_local; }
    void setLocalMatrix(const platform::gfx::Matrix& matrix) { m_local = matrix; }

    void setScale(float factor) { setScale(factor, factor, factor); }
    void setScale(const Vec3d& factors);
    void setScale(float x, float y, float z);
    bool hasScale() const { return m_scale.has_value(); }
    void setAutoRotation(const platform::gfx::Vec3f& axis, float speed);
    bool autoRotating() const { return m_autoRotating; }
    float rotationAngle() const { return m_rotationAngle; }

    // The upper 3x3 gets the columns (up x direction, up, direction); the rest stays.
    void setOrientation(const platform::gfx::Vec3f& direction, const platform::gfx::Vec3f& up);
    void orientation(platform::gfx::Vec3f& direction, platform::gfx::Vec3f& up) const;
    void setPosition(float x, float y, float z);
    platform::gfx::Vec3f position() const;

protected:
    bool renderNode(platform::gfx::Device3D& device, std::uint32_t flags) override;
    void accumulateCenterNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& sum,
                              int& count) const override;
    void maxRadiusNode(const platform::gfx::Matrix& matrix, const platform::gfx::Vec3f& centre,
                       float& radius) const override;
    void boundingBoxNode(const platform::gfx::Matrix& matrix, platform::gfx::Vec3f& min,
                         platform::gfx::Vec3f& max) const override;
    void collectTrianglesNode(const platform::gfx::Matrix& matrix, CollisionBody& body) const override;
    SceneFrame* asFrame() override { return this; }

private:
    // local x matrix, with the scale first when withScale and there is one.
    platform::gfx::Matrix childMatrix(const platform::gfx::Matrix& matrix, bool withScale) const;

    platform::gfx::Matrix m_local;
    std::optional<platform::gfx::Matrix> m_scale;
    std::optional<platform::gfx::Matrix> m_rotation;
    bool m_autoRotating {false};
    platform::gfx::Vec3f m_rotationAxis;
    float m_rotationSpeed {0};
    float m_rotationAngle {0};
};
