/*
 * Draws a pod in two layers with one world matrix: first the base, then the cover for as long as
 * the pod is not released. The base class gets only the ordinary base, which is why the box and
 * radius do not change with the owner or the release. Release goes one way, since setReleased can
 * set the flag but not clear it.
 */
#include "arena_presentation/graphics/MGraphicReleaseablePod.h"

#include "arena/parts/LevelGraphic.h"
#include "arena/world/Entity.h"
#include "arena/world/Player.h"
#include "arena_presentation/graphics/PoseRows.h"
#include "platform/gfx/Device3D.h"

MGraphicReleaseablePod::MGraphicReleaseablePod(LevelGraphic* cover, LevelGraphic* base,
                                               LevelGraphic* alternativeBase, Entity* entity)
    : MGraphic(base, entity), m_cover(cover), m_alternativeBase(alternativeBase) {}

// Asked at each draw, so a change of owner shows at once. Without an alternative base the
// opponent's pods use the ordinary one.
LevelGraphic* MGraphicReleaseablePod::drawnBase() const {
    const Entity* owner = entity();
    if (m_alternativeBase != nullptr && owner != nullptr && owner->ownerKind() == Player::opponent) {
        return m_alternativeBase;
    }
    return holder();
}

void MGraphicReleaseablePod::draw(const DrawContext& context, const Vec3d& position, const Vec3d& direction,
                                  const Vec3d& up) {
    if (context.device == nullptr) {
        return;
    }
    platform::gfx::Device3D& device = *context.device;
    // No scale is passed, so unlike the inherited draw the motion's scale has no effect on a pod.
    const platform::gfx::Matrix world = drawnPoseMatrix(position, direction, up);
    if (LevelGraphic* base = drawnBase()) {
        base->render(device, context.renderFlags, world);
    }
    // The cover comes after the base so that it blends over it. Depth writing goes back on for
    // whatever is drawn next.
    if (m_cover != nullptr && !m_released) {
        // The cover is transparent: what lies behind it must still be drawn.
        device.setRenderState(platform::gfx::RenderState::ZWriteEnable, 0);
        m_cover->render(device, context.renderFlags, world);
        device.setRenderState(platform::gfx::RenderState::ZWriteEnable, 1);
    }
}
