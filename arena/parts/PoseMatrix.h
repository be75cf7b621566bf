#pragma once
// The world matrix of an entity's pose, for row vectors: right, up and look as rows, then the
// position. A look of no length faces +z; an up along the look gives +x as right.

#include "core/math/Vec3d.h"
#include "platform/gfx/GfxTypes.h"

platform::gfx::Matrix poseMatrix(const Vec3d& position, const Vec3d& lookAt, const Vec3d& up);
