#include "core/math/Placement.h"

// Built from literals, not from the other types' constants, so no start-up order matters.
const Placement Placement::zero {Vec3d(0, 0, 0), AngularVec()};
