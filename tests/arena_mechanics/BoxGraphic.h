#pragma once
// An entity graphic without a model for the mechanics' tests: its collision body is a square
// footprint around the entity, placed where the entity's motion puts it when the body is asked
// for; with walls, the square's four sides are the body's segments at the ships' height.

#include "arena/parts/EntityGraphic.h"
#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "core/math/Matrix4d.h"
#include "core/runtime/Clock.h"
#include "engine/CollisionBody.h"

class BoxGraphic : public EntityGraphic {
public:
    BoxGraphic(Entity* entity, double halfSide, double radius, bool walls = false)
        : EntityGraphic(entity, "MGraphic"), m_entity(entity), m_halfSide(halfSide), m_radius(radius),
          m_walls(walls) {}

    void draw(const DrawContext&, const Vec3d&, const Vec3d&, const Vec3d&) override {}
    void drawWithFrame(const DrawContext&, const Vec3d&, const Vec3d&, const Vec3d&) override {}
    void restoreTextures(platform::gfx::Device3D&) override {}
    Corners boundingBoxCorners() const override { return {}; }
    double radius() const override { return m_radius; }
    bool updateBox(const Vec3d&, const Vec3d&, const Vec3d&) override { return false; }
    LevelGraphic* firstHolder() const override { return nullptr; }
    CollisionBody* collisionBody() override {
        ++requests;
        const EntityMotion* motion = m_entity->motion();
        const Vec3d at = motion != nullptr ? motion->position(theClock().time()) : m_entity->startPosition();
        const double h = m_halfSide;
        const Vec3d low(-h, 0, -h);
        const Vec3d high(h, 1, h);
        if (!m_walls) {
            // A fresh body each time: a body keeps the outline it once built for a wall test.
            m_body = CollisionBody();
            m_body.place(low, high, Matrix4d(), at);
        } else if (!m_built) {
            m_body.place(low, high, Matrix4d(), at);
            m_body.clearSegments();
            const Vec3d corners[4] = {{-h, 0.5, -h}, {-h, 0.5, h}, {h, 0.5, h}, {h, 0.5, -h}};
            for (int i = 0; i < 4; ++i) {
                m_body.addEdge(corners[i], corners[(i + 1) % 4], false);
            }
            m_body.finishShape();
            m_built = true;
        } else {
            m_body.place(low, high, Matrix4d(), at);
        }
        return &m_body;
    }
    void setReleased(bool released) override { m_released = released; }
    bool released() const override { return m_released; }

    int requests {0};

private:
    Entity* m_entity;
    double m_halfSide;
    double m_radius;
    bool m_walls {false};
    bool m_built {false};
    bool m_released {false};
    CollisionBody m_body;
};
