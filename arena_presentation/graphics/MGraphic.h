#pragma once
// The drawable part of an arena entity: draws the entity's model at the pose its motion holds,
// places the collision body the collision and weapon code test against, and answers the radius.
// A static entity's body is built once with the model's walls and is not moved again.

#include "arena/parts/EntityGraphic.h"
#include "engine/CollisionBody.h"

#include <cstdint>

class Entity;
class LevelGraphic;

class MGraphic : public EntityGraphic {
public:
    // holder may be null for the kinds that draw their own geometry; it is never owned.
    MGraphic(LevelGraphic* holder, Entity* entity);
    ~MGraphic() override;

    void draw(const DrawContext& context, const Vec3d& position, const Vec3d& direction,
              const Vec3d& up) override;
    void drawWithFrame(const DrawContext& context, const Vec3d& position, const Vec3d& direction,
                       const Vec3d& up) override;
    // Draws at a point given in a frame: origin + local.x·(frameUp × frameDir) + local.y·frameUp
    // + local.z·frameDir, facing frameDir.
    virtual void drawAt(std::uint32_t renderFlags, platform::gfx::Device3D& device, const Vec3d& local,
                        const Vec3d& origin, const Vec3d& frameDir, const Vec3d& frameUp);
    void restoreTextures(platform::gfx::Device3D& device) override;

    // The body placed at the entity's pose now; a static body as it was built.
    virtual CollisionBody& boundingBox();
    Corners boundingBoxCorners() const override;
    double radius() const override;
    bool updateBox(const Vec3d& position, const Vec3d& direction, const Vec3d& up) override;
    virtual const Vec3d& boxMax() const;
    virtual const Vec3d& boxMin() const;
    LevelGraphic* firstHolder() const override;
    CollisionBody* collisionBody() override;

    bool isStatic() const { return m_isStatic; }
    LevelGraphic* holder() const { return m_holder; }

protected:
    // The motion's display scale (1.0 for most motions).
    double motionScale() const;
    Entity* entity() const { return m_entity; }

private:
    LevelGraphic* m_holder {nullptr};
    Entity* m_entity {nullptr};
    CollisionBody m_body;
    bool m_isStatic {false};
};
