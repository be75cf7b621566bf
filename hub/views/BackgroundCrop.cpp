/*
 * Maps the view frame onto the stretched module picture and returns which picture pixels to draw
 * and where. The frame is cut to the module window, scaled axis by axis to picture pixels, then
 * clamped into the picture. Bad sizes end as an empty crop, not an error.
 */
#include "hub/views/BackgroundCrop.h"

#include <algorithm>

namespace {

// A module coordinate scaled onto the picture, in single precision and truncated as the crop
// always was.
int scaled(int value, int moduleSize, int pictureSize) {
    return static_cast<int>(static_cast<float>(value) / static_cast<float>(moduleSize) *
                            static_cast<float>(pictureSize));
}

// Holds [start, start + size) inside [0, limit).
void clampSpan(int& start, int& size, int limit) {
    // std::clamp needs its lower bound at or below its upper one, so a negative limit becomes 0.
    // start settles first because the room left for size depends on it.
    limit = std::max(limit, 0);
    start = std::clamp(start, 0, limit);
    size = std::clamp(size, 0, limit - start);
}

} // namespace

bool BackgroundCrop::empty() const {
    return sourceWidth <= 0 || sourceHeight <= 0 || destinationWidth <= 0 || destinationHeight <= 0;
}

BackgroundCrop cropBackground(int left, int top, int right, int bottom, int moduleWidth, int moduleHeight,
                              int pictureWidth, int pictureHeight) {
    BackgroundCrop crop;
    if (moduleWidth <= 0 || moduleHeight <= 0) {
        return crop;
    }
    crop.destinationWidth = right - left;
    crop.destinationHeight = bottom - top;
    // With left -20, right 100, module width 200 and picture width 400, destinationX is 20 and
    // sourceWidth 200.
    if (left < 0) {
        crop.destinationX = -left;
        left = 0;
    }
    right = std::min(right, moduleWidth);
    bottom = std::min(bottom, moduleHeight);

    crop.sourceX = scaled(left, moduleWidth, pictureWidth);
    crop.sourceY = scaled(top, moduleHeight, pictureHeight);
    crop.sourceWidth = scaled(right - left, moduleWidth, pictureWidth);
    crop.sourceHeight = scaled(bottom - top, moduleHeight, pictureHeight);
    clampSpan(crop.sourceX, crop.sourceWidth, pictureWidth);
    clampSpan(crop.sourceY, crop.sourceHeight, pictureHeight);
    return crop;
}
