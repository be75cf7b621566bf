#pragma once
// The 3D model of one character as the catalogue drives it: load, turn, animate. The engine
// supplies the real one (a GraphicObject); core stays below the engine.

#include "core/math/Vec3d.h"

class WubModel {
public:
    WubModel() = default;
    WubModel(const WubModel&) = delete;
    WubModel& operator=(const WubModel&) = delete;
    virtual ~WubModel() = default;

    // Reads the model file; 0 on success (a failure is logged by the loader).
    [[nodiscard]] virtual int load() = 0;
    // Turns the model's root frame by the angle (radians) about the axis at every drawn frame.
    virtual void setAutoRotation(const Vec3d& axis, double anglePerFrame) = 0;
    virtual bool hasAnimation() const = 0;
    virtual bool isAnimationPlaying() const = 0;
    // From time 0, when it is not already playing.
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;
};
