/*
 * Resizes a rectangle of a picture by averaging the source area under each new pixel. The two axes
 * are handled separately: sharesAlong lists, for each destination column or row, the source cells
 * it covers and their weights. stretchArea clamps the rectangle, builds one table per axis and
 * combines them for each pixel, so the overlaps are worked out once per column and row and not
 * once per pixel.
 */
#include "hub/drawing/AreaStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One source column or row, as an absolute index into the source, and its part in a destination
// cell.
struct Share {
    int index;
    double weight;
};

// For each of `count` destination cells along one axis, the source cells it covers from `first`
// on (`span` of them) and the part of the destination cell each one fills; the weights of a cell
// add up to 1.
std::vector<std::vector<Share>> sharesAlong(int first, int span, int count) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(count));
    // The number of source cells per destination cell. With span 3 and count 2 it is 1.5: cell 0
    // covers source 0 fully and half of source 1, giving weights 2/3 and 1/3, and cell 1 gets 1/3
    // and 2/3. The caller must pass a count above zero.
    const double step = static_cast<double>(span) / count;
    for (int i = 0; i < count; ++i) {
        const double from = i * step;
        const double to = (i + 1) * step;
        auto& cell = shares[static_cast<std::size_t>(i)];
        // The test against span keeps the index inside the source when rounding puts the last
        // cell's end slightly beyond it.
        for (int s = static_cast<int>(std::floor(from)); s < span && s < to; ++s) {
            const double covered = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
            if (covered > 0.0) {
                cell.push_back({first + s, covered / step});
            }
        }
    }
    return shares;
}

} // namespace

platform::gfx::Image stretchArea(const platform::gfx::Image& source, int sourceX, int sourceY,
                                 int sourceWidth, int sourceHeight, int width, int height) {
    const int left = std::clamp(sourceX, 0, source.width());
    const int top = std::clamp(sourceY, 0, source.height());
    // The lower bound turns a negative size into an empty rectangle. A rectangle from -2 with
    // width 5 becomes 0 to 3, and those three columns then fill the whole destination width.
    const int right = std::clamp(sourceX + std::max(sourceWidth, 0), left, source.width());
    const int bottom = std::clamp(sourceY + std::max(sourceHeight, 0), top, source.height());
    if (right == left || bottom == top || width <= 0 || height <= 0) {
        return {};
    }

    const auto columns = sharesAlong(left, right - left, width);
    const auto rows = sharesAlong(top, bottom - top, height);
    platform::gfx::Image result(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[4] {};
            for (const Share& row : rows[static_cast<std::size_t>(y)]) {
                for (const Share& column : columns[static_cast<std::size_t>(x)]) {
                    // The weights along each axis add up to 1, so their products over the covered
                    // block do too, and no division is needed afterwards.
                    const double weight = row.weight * column.weight;
                    const std::uint8_t* p = source.pixel(column.index, row.index);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += weight * p[c];
                    }
                }
            }
            std::uint8_t* out = result.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                // Rounds to the nearest value, where a plain cast would cut off the fraction and
                // darken the picture. The clamp keeps the value within a byte.
                out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
            }
        }
    }
    return result;
}
