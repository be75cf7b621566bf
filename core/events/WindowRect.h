#pragma once
// A window rectangle in pixels, as events carry it between the hub's views.

#include <cstdint>

struct WindowRect {
    std::int32_t left {0};
    std::int32_t top {0};
    std::int32_t right {0};
    std::int32_t bottom {0};

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};
