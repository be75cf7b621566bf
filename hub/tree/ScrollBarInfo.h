#pragma once
// The scroll state of one self-drawn bar, with Win32's SCROLLINFO meaning: an inclusive range,
// the page that shows of it and the first position that shows.

#include <algorithm>

struct ScrollBarInfo {
    int minimum {0};
    int maximum {0};
    int page {0};
    int position {0};

    // The last first position: the one that shows the end of the range in a full page.
    int maxPosition() const { return std::max(minimum, maximum - std::max(page - 1, 0)); }
    int clamp(int value) const { return std::clamp(value, minimum, maxPosition()); }
    // A bar shows only while the page leaves part of the range out (page <= maximum - minimum); with
    // no page, while the range has more than one position. A fresh 0..0 bar thus stays hidden.
    bool shows() const { return maxPosition() > minimum; }

    bool operator==(const ScrollBarInfo&) const = default;
};
