#pragma once
// The builder's own pseudo-random generator (0..32767): kept apart from the user-interface
// thread's generator, seeded once per process with the first caller's time in seconds × 100.

#include <cstdint>

class BuilderRandom {
public:
    static int draw(std::int64_t nowSeconds);
};
