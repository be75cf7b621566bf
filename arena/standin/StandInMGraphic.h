#pragma once
// Stands in for the presentation's entity graphics until they are built: draws the first model
// at the entity's pose through the engine and keeps its box, radius and collision body.

#include "arena/parts/ArenaComponents.h"
#include "arena/parts/EntityGraphic.h"
#include "engine/CollisionBody.h"

class StandInMGraphic : public EntityGraphic {
public:
    explicit StandInMGraphic(const GraphicRequest& request);

    void draw(const DrawContext& context, const Vec3d& position, const Vec3d& lookAt,
              const Vec3d& up) override;
    void drawWithFrame(const DrawContext& context, const Vec3d& position, const Vec3d& lookAt,
                       const Vec3d& up) override;
    void restoreTextures(platform::gfx::Device3D& device) override;
    Corners boundingBoxCorners() const override { return m_corners; }
    double radius() const override { return m_radius; }
    bool updateBox(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) override;
    LevelGraphic* firstHolder() const override { return m_holder; }
    CollisionBody* collisionBody() override;
    void setReleased(bool released) override { m_released = released; }
    bool released() const override { return m_released; }

    GraphicRequest::Kind kind() const { return m_kind; }
    int drawCount() const { return m_drawCount; }

private:
    GraphicRequest::Kind m_kind;
    Entity* m_entity {nullptr};
    LevelGraphic* m_holder {nullptr};
    // Pods: the base under the cap.
    LevelGraphic* m_base {nullptr};
    Corners m_corners {};
    double m_radius {0};
    bool m_released {false};
    int m_drawCount {0};
    // The model's walls, built at the first request; placed at the entity's pose on each.
    CollisionBody m_body;
    bool m_bodyBuilt {false};
};
