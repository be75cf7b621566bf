/*
 * Draws an entity's models at a pose given by the caller and derives the box, the footprint radius
 * and the collision body from the model's own box. draw() and updateBox() both go through
 * poseMatrix, so picture and box agree, while collisionBody() reads the entity's motion at the
 * current game time.
 */
#include "arena/standin/StandInMGraphic.h"

#include "arena/parts/EntityMotion.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/parts/PoseMatrix.h"
#include "arena/world/Entity.h"
#include "core/math/Matrix4d.h"
#include "core/runtime/Clock.h"
#include "engine/GraphicObject.h"
#include "platform/gfx/Device3D.h"

#include <cmath>

namespace {

void drawModel(LevelGraphic* holder, const DrawContext& context, const platform::gfx::Matrix& world) {
    if (holder == nullptr || holder->model() == nullptr || context.device == nullptr) {
        return;
    }
    holder->model()->renderAt(*context.device, context.renderFlags, world);
}

} // namespace

StandInMGraphic::StandInMGraphic(const GraphicRequest& request)
    : EntityGraphic(request.entity, "MGraphic"), m_kind(request.kind), m_entity(request.entity),
      m_holder(request.holder) {
    // m_base stays null for the other kinds; drawing, box and collision body choose by that.
    if (request.kind == GraphicRequest::Kind::ReleaseablePod) {
        m_base = request.second;
    }
}

void StandInMGraphic::draw(const DrawContext& context, const Vec3d& position, const Vec3d& lookAt,
                           const Vec3d& up) {
    ++m_drawCount;
    const platform::gfx::Matrix world = poseMatrix(position, lookAt, up);
    drawModel(m_base, context, world);
    // A released pod loses its cap: the base alone is drawn.
    if (!m_released) {
        drawModel(m_holder, context, world);
    }
}

void StandInMGraphic::drawWithFrame(const DrawContext& context, const Vec3d& position, const Vec3d& lookAt,
                                    const Vec3d& up) {
    draw(context, position, lookAt, up);
}

void StandInMGraphic::restoreTextures(platform::gfx::Device3D& /*device*/) {}

bool StandInMGraphic::updateBox(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up) {
    platform::gfx::Vec3f low;
    platform::gfx::Vec3f high;
    // A pod takes its box from the base, so releasing the cap does not change it.
    LevelGraphic* shape = m_base != nullptr ? m_base : m_holder;
    if (shape != nullptr && shape->model() != nullptr) {
        shape->model()->getBoundingBox(low, high);
    }
    const platform::gfx::Matrix m = poseMatrix(position, lookAt, up);
    const auto place = [&m](double x, double y, double z) {
        return Vec3d(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
                     x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
                     x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]);
    };
    const Corners before = m_corners;
    // Corners 0 to 3 run round the low-z face and 4 to 7 round the high-z face.
    // Entity::drawDebugLines relies on corners 3 and 5 being diagonal opposites.
    m_corners = {place(low.x, low.y, low.z),    place(high.x, low.y, low.z), place(high.x, high.y, low.z),
                 place(low.x, high.y, low.z),   place(low.x, low.y, high.z), place(high.x, low.y, high.z),
                 place(high.x, high.y, high.z), place(low.x, high.y, high.z)};
    // Taken in model space, so the pose has no part in it: a footprint of 3 by 4 gives 2.5.
    m_radius = std::hypot(high.x - low.x, high.z - low.z) / 2.0;
    // The comparison is exact; the slightest shift of one corner counts as a change.
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        if (m_corners[i].x != before[i].x || m_corners[i].y != before[i].y || m_corners[i].z != before[i].z) {
            return true;
        }
    }
    return false;
}

CollisionBody* StandInMGraphic::collisionBody() {
    LevelGraphic* shape = m_base != nullptr ? m_base : m_holder;
    const GraphicObject* model = shape != nullptr ? shape->model() : nullptr;
    if (model == nullptr || m_entity == nullptr || m_entity->motion() == nullptr) {
        return nullptr;
    }
    const EntityMotion& motion = *m_entity->motion();
    const double now = theClock().time();
    Vec3d lookAt;
    Vec3d up;
    motion.orientation(now, lookAt, up);
    platform::gfx::Vec3f low;
    platform::gfx::Vec3f high;
    model->getBoundingBox(low, high);
    // The walls are added once, to a body that already has its owner and place. The placing below
    // runs on each call, the first one too.
    if (!m_bodyBuilt) {
        m_body.setOwner(m_entity);
        m_body.place(Vec3d(low.x, low.y, low.z), Vec3d(high.x, high.y, high.z),
                     Matrix4d::fromTwoAxes(lookAt.normalized(), up.normalized()), motion.position(now));
        model->buildCollisionBody(m_body);
        m_bodyBuilt = true;
    }
    m_body.place(Vec3d(low.x, low.y, low.z), Vec3d(high.x, high.y, high.z),
                 Matrix4d::fromTwoAxes(lookAt.normalized(), up.normalized()), motion.position(now));
    return &m_body;
}
