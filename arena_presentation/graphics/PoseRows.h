#pragma once
// The world matrix of a drawn pose, for row vectors: normalise(up × direction), normalise(up),
// normalise(direction), then the position. The up vector is not made perpendicular to the
// direction, so a tilted up shears the model as it always has.

#include "core/math/Vec3d.h"
#include "platform/gfx/GfxTypes.h"

platform::gfx::Matrix drawnPoseMatrix(const Vec3d& position, const Vec3d& direction, const Vec3d& up,
                                      double scale = 1.0);
