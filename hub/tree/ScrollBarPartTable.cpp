/*
 * Maps a draw record to rectangles in the skin picture and copies them into the record's device
 * context. The record's bar and state choose a table row and its part chooses the entry, with the
 * thumb spread over three entries. Working out the copies is separate from making them, so the
 * choice of rectangles needs neither a bitmap nor a device context. The answer returned to the
 * bars decides whether their own plain look draws the part.
 */
#include "hub/tree/ScrollBarPartTable.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

namespace {

constexpr ScrollBarSourceRect unused {-1, -1, -1, -1};
constexpr int skipDefault = ScrollBarDrawRecord::skipDefault;

wxRect toRect(const ScrollBarSourceRect& source) {
    return {source.x, source.y, source.width, source.height};
}

// Dropping empty pieces here lets the callers pass sizes that came out as zero or negative, and it
// also discards the unused entry, whose width is -1.
void addCopy(std::vector<StretchCopy>& copies, const ScrollBarSourceRect& source, const wxRect& destination) {
    if (source.width > 0 && source.height > 0 && destination.width > 0 && destination.height > 0) {
        copies.push_back({toRect(source), destination});
    }
}

// The thumb in three pieces: a fixed cap at each end and the middle stretched between them.
void addThumb(std::vector<StretchCopy>& copies, const ScrollBarPartRows::value_type& row, const wxRect& rect,
              bool vertical) {
    const int cap = scrollBarThumbCap;
    if (vertical) {
        addCopy(copies, row[5], wxRect(rect.x, rect.y, rect.width, cap));
        // A thumb 30 long gets caps of 9 and a middle of 12. At 18 the middle has no length and is
        // dropped; at 10 it would be -8, and the last cap, starting one pixel after the first, is
        // drawn over most of it.
        addCopy(copies, row[6], wxRect(rect.x, rect.y + cap, rect.width, rect.height - 2 * cap));
        addCopy(copies, row[7], wxRect(rect.x, rect.y + rect.height - cap, rect.width, cap));
    } else {
        addCopy(copies, row[5], wxRect(rect.x, rect.y, cap, rect.height));
        addCopy(copies, row[6], wxRect(rect.x + cap, rect.y, rect.width - 2 * cap, rect.height));
        addCopy(copies, row[7], wxRect(rect.x + rect.width - cap, rect.y, cap, rect.height));
    }
}

// A plain copy (no blending), the source scaled to the destination pixel for pixel.
void stretch(wxDC& dc, const wxBitmap& skin, const StretchCopy& copy) {
    const wxRect picture(0, 0, skin.GetWidth(), skin.GetHeight());
    // The source must lie inside the bitmap before GetSubBitmap is asked for it.
    if (!picture.Contains(copy.source)) {
        return;
    }
    wxImage image = skin.GetSubBitmap(copy.source).ConvertToImage();
    // Alpha and mask are both removed so that every source pixel replaces what is below it.
    if (image.HasAlpha()) {
        image.ClearAlpha();
    }
    if (image.HasMask()) {
        image.SetMask(false);
    }
    // Nearest-neighbour scaling repeats source pixels without mixing them, so a middle piece one
    // pixel long stretches into even bands.
    if (copy.source.GetSize() != copy.destination.GetSize()) {
        image.Rescale(copy.destination.width, copy.destination.height, wxIMAGE_QUALITY_NEAREST);
    }
    dc.DrawBitmap(wxBitmap(image), copy.destination.GetPosition(), false);
}

} // namespace

// clang-format off
const std::array<ScrollBarPartRows, 2> scrollBarPartTable {{
    {{ // horizontal
        {{{0, 0, 18, 18}, {0, 19, 18, 18}, {0, 83, 1, 18}, {0, 83, 1, 18}, unused,
          {54, 0, 9, 18}, {63, 0, 1, 18}, {63, 0, 9, 18}}},
        {{{18, 0, 18, 18}, {18, 19, 18, 18}, {4, 83, 1, 18}, {4, 83, 1, 18}, unused,
          {54, 19, 9, 18}, {63, 19, 1, 18}, {63, 19, 9, 18}}},
        {{{36, 0, 18, 18}, {36, 19, 18, 18}, {4, 83, 1, 18}, {4, 83, 1, 18}, unused,
          {54, 38, 9, 18}, {63, 38, 1, 18}, {63, 38, 9, 18}}},
    }},
    {{ // vertical (its hot and pressed tracks do lie at 4,83 like the horizontal ones)
        {{{72, 0, 18, 18}, {72, 19, 18, 18}, {0, 112, 18, 1}, {0, 112, 18, 1}, unused,
          {126, 0, 18, 9}, {126, 9, 18, 1}, {126, 9, 18, 9}}},
        {{{90, 0, 18, 18}, {90, 19, 18, 18}, {4, 83, 18, 1}, {4, 83, 18, 1}, unused,
          {126, 19, 18, 9}, {126, 28, 18, 1}, {126, 28, 18, 9}}},
        {{{108, 0, 18, 18}, {108, 19, 18, 18}, {4, 83, 18, 1}, {4, 83, 18, 1}, unused,
          {126, 38, 18, 9}, {126, 47, 18, 1}, {126, 47, 18, 9}}},
    }},
}};
// clang-format on

int scrollBarRow(unsigned state) {
    // The states are compared whole, not as bits: 0x40 | 0x1 matches neither test and takes the
    // normal row.
    if (state == ScrollBarDrawRecord::stateHot) {
        return ScrollBarRow::hot;
    }
    if (state == ScrollBarDrawRecord::statePressed) {
        return ScrollBarRow::pressed;
    }
    return ScrollBarRow::normal;
}

std::vector<StretchCopy> scrollBarPartCopies(const ScrollBarDrawRecord& record) {
    std::vector<StretchCopy> copies;
    if (record.drawStage == ScrollBarDrawRecord::stagePrePaint) {
        return copies;
    }
    // The size box must be handled before the range check below, since its bar number 3 lies
    // beyond the two-bar table.
    if (record.bar == ScrollBarDrawRecord::barSizeBox) {
        addCopy(copies, scrollBarSizeBoxSource, record.rect);
        return copies;
    }
    // These limits protect the table lookups that follow; both numbers are unsigned, so no lower
    // limit is needed.
    if (record.bar > 1 || record.part >= scrollBarPartEntries) {
        return copies;
    }
    const auto& row = scrollBarPartTable[record.bar][static_cast<std::size_t>(scrollBarRow(record.state))];
    if (record.part == 5) {
        addThumb(copies, row, record.rect, record.bar == 1);
    } else {
        addCopy(copies, row[record.part], record.rect);
    }
    return copies;
}

// The answer depends on the record and not on whether anything was copied. With an invalid picture
// or no device context a known part is still reported as drawn, so the plain look does not step in
// for it.
int drawScrollBarPart(const ScrollBarDrawRecord& record, const wxBitmap& skin) {
    if (record.drawStage == ScrollBarDrawRecord::stagePrePaint) {
        return skipDefault;
    }
    if (record.bar > 1 && record.bar != ScrollBarDrawRecord::barSizeBox) {
        return 0;
    }
    if (record.dc != nullptr && skin.IsOk()) {
        for (const StretchCopy& copy : scrollBarPartCopies(record)) {
            stretch(*record.dc, skin, copy);
        }
    }
    return skipDefault;
}
