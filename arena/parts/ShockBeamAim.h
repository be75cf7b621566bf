#pragma once
// What the electric shock's hit checker asks of the shock's beam graphic: where to draw the beam.
// The ammunition's graphic implements it when it draws a beam; the checker finds it by a cast.

#include "core/math/Vec3d.h"

class ShockBeamAim {
public:
    virtual ~ShockBeamAim() = default;

    // From the shooter to a ship or pod in reach.
    virtual void setEndpoints(const Vec3d& from, const Vec3d& to) = 0;
    // From the shooter along a direction, when the candidate is out of reach.
    virtual void setFromRay(const Vec3d& origin, const Vec3d& direction, const Vec3d& up) = 0;

protected:
    ShockBeamAim() = default;
    ShockBeamAim(const ShockBeamAim&) = default;
    ShockBeamAim& operator=(const ShockBeamAim&) = default;
};
