/*
 * Draws an entity's model through a borrowed holder and keeps the collision body in step with the
 * entity. updateBox places the body at a given pose and decides whether the entity is static, in
 * which case the body also gets the model's real shape. After that, boundingBox moves the body of
 * a moving entity to its pose at the current clock time on each call, while a static body is
 * returned as updateBox left it. Drawing takes its pose from the caller and does not touch the
 * body. A null holder is allowed throughout: nothing is drawn and the radius is 0.
 */
#include "arena_presentation/graphics/MGraphic.h"

#include "arena/parts/EntityMotion.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/world/Entity.h"
#include "arena_presentation/graphics/PoseRows.h"
#include "core/math/AngularVec.h"
#include "core/math/Matrix4d.h"
#include "core/runtime/Clock.h"
#include "engine/GraphicObject.h"

namespace {

// The rows (up × direction, up, direction), not normalised, scaled unless the scale is exactly 1.
Matrix4d boxMatrix(const Vec3d& direction, const Vec3d& up, double scale) {
    Matrix4d m = Matrix4d::fromTwoAxes(direction, up);
    if (scale != 1.0) {
        m.scaleUniform(scale);
    }
    return m;
}

// Corners 0 to 3 go round the low z face and 4 to 7 round the high z face in the same order, so
// corner i + 4 lies opposite corner i along z. Each corner is turned and scaled about the model's
// origin before the position is added.
EntityGraphic::Corners cornersOf(const Vec3d& low, const Vec3d& high, const Matrix4d& m, const Vec3d& at) {
    const auto place = [&](double x, double y, double z) { return m.transformPoint(Vec3d(x, y, z)).add(at); };
    return {place(low.x, low.y, low.z),    place(high.x, low.y, low.z), place(high.x, high.y, low.z),
            place(low.x, high.y, low.z),   place(low.x, low.y, high.z), place(high.x, low.y, high.z),
            place(high.x, high.y, high.z), place(low.x, high.y, high.z)};
}

} // namespace

MGraphic::MGraphic(LevelGraphic* holder, Entity* entity)
    : EntityGraphic(entity, "MGraphic"), m_holder(holder), m_entity(entity) {
    m_body.setOwner(entity);
}

MGraphic::~MGraphic() {
    m_body.freeSegments();
}

// Without an entity or a motion the scale is 1.0, which the matrix code treats as no scaling.
double MGraphic::motionScale() const {
    const EntityMotion* motion = m_entity != nullptr ? m_entity->motion() : nullptr;
    return motion != nullptr ? motion->scale() : 1.0;
}

void MGraphic::draw(const DrawContext& context, const Vec3d& position, const Vec3d& direction,
                    const Vec3d& up) {
    if (m_holder == nullptr || context.device == nullptr) {
        return;
    }
    m_holder->render(*context.device, context.renderFlags,
                     drawnPoseMatrix(position, direction, up, motionScale()));
}

// Differs from draw only in leaving out the motion's scale, so the model appears at its own size.
void MGraphic::drawWithFrame(const DrawContext& context, const Vec3d& position, const Vec3d& direction,
                             const Vec3d& up) {
    if (m_holder == nullptr || context.device == nullptr) {
        return;
    }
    m_holder->render(*context.device, context.renderFlags, drawnPoseMatrix(position, direction, up));
}

void MGraphic::drawAt(std::uint32_t renderFlags, platform::gfx::Device3D& device, const Vec3d& local,
                      const Vec3d& origin, const Vec3d& frameDir, const Vec3d& frameUp) {
    if (m_holder == nullptr) {
        return;
    }
    // With origin (10, 0, 0), frameDir (0, 0, 1) and frameUp (0, 1, 0) the side axis is (1, 0, 0),
    // and local (2, 3, 4) lands at (12, 3, 4). The axes are used as given here, so vectors that
    // are not of unit length stretch the offset.
    const Vec3d at = origin.add(frameUp.cross(frameDir).scale(local.x))
                         .add(frameUp.scale(local.y))
                         .add(frameDir.scale(local.z));
    m_holder->render(device, renderFlags, drawnPoseMatrix(at, frameDir, frameUp));
}

void MGraphic::restoreTextures(platform::gfx::Device3D& device) {
    if (m_holder != nullptr) {
        m_holder->restoreTextures(device);
    }
}

// The result is the one body this object owns, so a later call moves what an earlier caller still
// refers to. A static body must not be placed again here, as it carries the walls built in
// updateBox.
CollisionBody& MGraphic::boundingBox() {
    const EntityMotion* motion = m_entity != nullptr ? m_entity->motion() : nullptr;
    if (m_isStatic || motion == nullptr) {
        return m_body;
    }
    const double now = theClock().time();
    Vec3d direction;
    Vec3d up;
    motion->orientation(now, direction, up);
    m_body.place(boxMin(), boxMax(), boxMatrix(direction, up, motionScale()), motion->position(now));
    return m_body;
}

// Without a holder there is no box to test against, so the answer is null. Otherwise the body is
// brought up to date first.
CollisionBody* MGraphic::collisionBody() {
    return m_holder != nullptr ? &boundingBox() : nullptr;
}

// Uses the same box, matrix and position as boundingBox, but works the corners out without moving
// the body, which keeps the method const.
EntityGraphic::Corners MGraphic::boundingBoxCorners() const {
    const EntityMotion* motion = m_entity != nullptr ? m_entity->motion() : nullptr;
    if (m_isStatic || motion == nullptr) {
        return cornersOf(m_body.boxMin(), m_body.boxMax(), m_body.orientation(), m_body.position());
    }
    const double now = theClock().time();
    Vec3d direction;
    Vec3d up;
    motion->orientation(now, direction, up);
    return cornersOf(boxMin(), boxMax(), boxMatrix(direction, up, motionScale()), motion->position(now));
}

bool MGraphic::updateBox(const Vec3d& position, const Vec3d& direction, const Vec3d& up) {
    platform::gfx::Vec3f low;
    platform::gfx::Vec3f high;
    const GraphicObject* model = m_holder != nullptr ? m_holder->model() : nullptr;
    if (model != nullptr) {
        model->getBoundingBox(low, high);
    }
    // Read before place overwrites it, as the return value compares the old position with the new
    // one.
    const Vec3d before = m_body.position();
    Matrix4d rotation;
    // The angles need unit vectors; a longer look would take the pitch out of range.
    rotation.rotate(AngularVec::fromDirectionUp(up.normalized(), direction.normalized()));
    if (const double scale = motionScale(); scale != 1.0) {
        rotation.scaleUniform(scale);
    }
    m_body.place(Vec3d(low.x, low.y, low.z), Vec3d(high.x, high.y, high.z), rotation, position);
    const EntityMotion* motion = m_entity != nullptr ? m_entity->motion() : nullptr;
    // Decided again on each call, and it governs whether boundingBox and boundingBoxCorners use
    // the stored body or the motion. An entity without a motion is not marked static, yet both
    // methods use its stored body too.
    m_isStatic = motion != nullptr && motion->isStatic();
    if (m_isStatic && model != nullptr) {
        // Obstacles collide with their real shape; the body is built again, never added to.
        model->buildCollisionBody(m_body);
    }
    // Only a change of position counts, compared exactly. An entity that merely turned or changed
    // its scale gives false, although its body was placed anew.
    return before.x != position.x || before.y != position.y || before.z != position.z;
}

// The holder's own radius; the motion's scale is not applied, so callers that need the scaled size
// must multiply it in.
double MGraphic::radius() const {
    return m_holder != nullptr ? m_holder->radius() : 0.0;
}

// A reference is returned, so the case without a holder needs an object that outlives the call.
// The box is in model space, before the motion's scale.
const Vec3d& MGraphic::boxMax() const {
    static const Vec3d none;
    return m_holder != nullptr ? m_holder->boxMax() : none;
}

const Vec3d& MGraphic::boxMin() const {
    static const Vec3d none;
    return m_holder != nullptr ? m_holder->boxMin() : none;
}

LevelGraphic* MGraphic::firstHolder() const {
    return m_holder;
}
