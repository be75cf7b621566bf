#pragma once
// The record of a self-drawn scroll-bar part's custom-draw notification: what the bars' owner is
// asked to draw, where, and in which state.

#include <wx/gdicmn.h>

#include <cstdint>

class wxDC;

struct ScrollBarDrawRecord {
    static constexpr std::int32_t notifyCode = -4095;
    static constexpr std::uint32_t stagePrePaint = 1;
    static constexpr std::uint32_t stagePart = 0x10001;
    static constexpr unsigned stateNormal = 0;
    static constexpr unsigned statePressed = 0x1;
    static constexpr unsigned stateHot = 0x40;
    static constexpr unsigned barSizeBox = 3;
    // The drawer's answer for "I drew it": the bars then leave the part alone.
    static constexpr int skipDefault = 4;

    std::uint32_t drawStage {0}; // 1: pre-paint (once per paint, before the parts); 0x10001: a part
    wxDC* dc {nullptr};
    wxRect rect; // the part's rectangle in window coordinates
    unsigned part {
        0}; // 0 left/up arrow, 1 right/down arrow, 2 track before the thumb, 3 track after it, 5 thumb
    unsigned state {0}; // 0x40 hot (pointer over it), 0x1 pressed, 0 normal
    unsigned bar {0};   // 0 horizontal, 1 vertical, 3 the size box (the corner square when both show)
};
