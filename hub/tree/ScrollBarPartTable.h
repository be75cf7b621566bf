#pragma once
// The skinned look of the tree's scroll bars: where each part of each bar and state lies in the
// scroll-bar picture, the copies that draw a part from it, and the drawer that makes them.

#include "hub/tree/ScrollBarDrawRecord.h"

#include <wx/gdicmn.h>

#include <array>
#include <vector>

class wxBitmap;

struct ScrollBarSourceRect {
    int x {0};
    int y {0};
    int width {0};
    int height {0};
};

// Rows of the table per bar.
namespace ScrollBarRow {
constexpr int normal = 0;
constexpr int hot = 1;
constexpr int pressed = 2;
} // namespace ScrollBarRow

constexpr int scrollBarThumbCap = 9;
constexpr int scrollBarPartEntries = 8;
// The size box's square in the picture.
constexpr ScrollBarSourceRect scrollBarSizeBoxSource {100, 100, 18, 18};

// [bar 0 horizontal / 1 vertical][row][entry]: entries 0–3 are the arrows and tracks, 5–7 the
// thumb's first cap, middle and last cap; entry 4 is never drawn.
using ScrollBarPartRows = std::array<std::array<ScrollBarSourceRect, scrollBarPartEntries>, 3>;
extern const std::array<ScrollBarPartRows, 2> scrollBarPartTable;

// One stretched copy from the picture to the window.
struct StretchCopy {
    wxRect source;
    wxRect destination;

    bool operator==(const StretchCopy&) const = default;
};

// The table row of a part's state: hot, pressed, or normal for any other state.
int scrollBarRow(unsigned state);
// The copies that draw the record's part (none for the pre-paint, an unknown bar or entry 4);
// pieces of a thumb too short for its caps that would have no size are left out.
std::vector<StretchCopy> scrollBarPartCopies(const ScrollBarDrawRecord& record);
// The tree's answer to a part's notification: draws it from the picture into record.dc and answers
// 4 (drawn) for the pre-paint, the size box and the two bars, 0 for anything else. An invalid
// picture draws nothing; copies whose source does not lie wholly in the picture are skipped.
int drawScrollBarPart(const ScrollBarDrawRecord& record, const wxBitmap& skin);
