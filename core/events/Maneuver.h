#pragma once
// What the core needs of a maneuver of the arena mechanics: ControlLoopEv steps it once per
// delivery at the clock's current time.

class Maneuver {
public:
    Maneuver() = default;
    Maneuver(const Maneuver&) = delete;
    Maneuver& operator=(const Maneuver&) = delete;
    virtual ~Maneuver() = default;

    virtual void controlStep(double now) = 0;
};
