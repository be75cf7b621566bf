/*
 * Paints shapes into an in-memory grid of colours packed as 0xRRGGBB and encodes the result as
 * BMP, GIF, JPEG or PNG. Drawing is clipped at the canvas's edges, so shapes may hang over them.
 * Hard shapes overwrite pixels through set, while soft ones mix with what is already there through
 * blend, so the order of drawing matters. The writers leave the pixels as they are: BMP and PNG
 * are built whole in memory first, JPEG goes out row by row, and GIF needs its colours reduced to
 * a palette.
 */
#include "tools/content/Canvas.h"

#include "tools/content/GifWriter.h"

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace {

constexpr double pi = 3.14159265358979323846;

// Low byte first, as BMP's header fields need; put32 builds on this, low half first.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// High byte first, the order of PNG's lengths, sizes and checksums.
void put32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open makes the write fail too, so this one test covers both.
    return static_cast<bool>(out);
}

// Whether (x, y) lies inside the polygon (even-odd rule).
bool insidePolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        // The first test passes only for an edge with one end above y and the other not, so it
        // also keeps yj - yi from being zero in the division. A corner lying exactly at y counts
        // as not above, so two edges meeting there don't both flip the result as the ray passes
        // through.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

// Clamping comes before packing so that no channel spills into its neighbour: rgb(300, -5, 16)
// gives 0xFF0010.
Rgb rgb(int r, int g, int b) {
    const auto clamp = [](int v) { return static_cast<Rgb>(std::clamp(v, 0, 255)); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}
int redOf(Rgb c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int greenOf(Rgb c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int blueOf(Rgb c) {
    return static_cast<int>(c & 0xFF);
}

// Moves each channel from a (t = 0) to b (t = 1), rounding to nearest: 0 towards 255 at 0.5 gives
// 128. A t outside that range overshoots and is clamped by rgb.
Rgb mix(Rgb a, Rgb b, double t) {
    const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return rgb(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)), channel(blueOf(a), blueOf(b)));
}

// Both sizes are widened before multiplying, so the pixel count isn't computed in int. Neither may
// be negative.
Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Canvas::set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_pixels[index(x, y)] = c;
    }
}

void Canvas::blend(int x, int y, Rgb c, double coverage) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height && coverage > 0) {
        Rgb& p = m_pixels[index(x, y)];
        p = mix(p, c, std::min(coverage, 1.0));
    }
}

// The rectangle is cut to the canvas in the loop limits, which lets the inner line index without a
// test. A width or height of zero or less draws nothing.
void Canvas::fillRect(int x, int y, int w, int h, Rgb c) {
    for (int j = std::max(y, 0); j < std::min(y + h, m_height); ++j) {
        for (int i = std::max(x, 0); i < std::min(x + w, m_width); ++i) {
            m_pixels[index(i, j)] = c;
        }
    }
}

void Canvas::verticalGradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < m_height; ++y) {
        // Dividing by height - 1 makes the last row exactly bottom: three rows get t = 0, 0.5 and
        // 1. A single row takes top, avoiding a division by zero.
        fillRect(0, y, m_width, 1, mix(top, bottom, m_height > 1 ? double(y) / (m_height - 1) : 0.0));
    }
}

// Pixels are tested at their centres, hence the + 0.5. The box reaches a pixel beyond the radii so
// the soft rim isn't cut off. Both radii must be above zero, as the offsets are divided by them.
void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgb c, bool hard) {
    const int x0 = static_cast<int>(std::floor(cx - rx - 1));
    const int x1 = static_cast<int>(std::ceil(cx + rx + 1));
    const int y0 = static_cast<int>(std::floor(cy - ry - 1));
    const int y1 = static_cast<int>(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Hard edges bring in no mixed colours, so the shape adds just c to the picture.
            if (hard) {
                if (d <= 1.0) {
                    set(x, y, c);
                }
            } else {
                // Distance to the edge in pixels, roughly, gives the coverage of the edge pixel.
                const double edge = (1.0 - d) * std::min(rx, ry);
                // The half pixel centres the ramp on the outline. For a circle of radius 10, a
                // pixel centre 9.5 away is fully covered, one at 10 half covered and one at 10.5
                // untouched.
                blend(x, y, c, std::clamp(edge + 0.5, 0.0, 1.0));
            }
        }
    }
}

void Canvas::fillStar(double cx, double cy, double r, Rgb c, bool hard) {
    std::vector<std::pair<double, double>> poly;
    for (int k = 0; k < 10; ++k) {
        // Even corners are the five tips, odd ones the notches between them. Starting at -pi / 2
        // puts the first tip at the top, since y grows downwards, and each corner follows 36
        // degrees on.
        const double radius = k % 2 == 0 ? r : r * 0.45;
        const double a = -pi / 2 + k * pi / 5;
        poly.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    // A soft star takes a 4 by 4 grid of samples in each pixel, so 8 hits out of 16 blend at 0.5.
    // A hard one tests the centre alone.
    const int samples = hard ? 1 : 4;
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    hits += insidePolygon(poly, x + (sx + 0.5) / samples, y + (sy + 0.5) / samples) ? 1 : 0;
                }
            }
            if (hard) {
                if (hits > 0) {
                    set(x, y, c);
                }
            } else {
                blend(x, y, c, double(hits) / (samples * samples));
            }
        }
    }
}

// Averages each factor by factor block into one pixel, so a picture drawn large comes out
// smoothed. Columns and rows left over by the division are dropped: 10 pixels at factor 4 give 2.
// The factor must be at least 1.
Canvas Canvas::shrunk(int factor) const {
    Canvas out(m_width / factor, m_height / factor);
    for (int y = 0; y < out.m_height; ++y) {
        for (int x = 0; x < out.m_width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Rgb p = at(x * factor + i, y * factor + j);
                    r += redOf(p);
                    g += greenOf(p);
                    b += blueOf(p);
                }
            }
            const int n = factor * factor;
            // Adding half the divisor rounds to nearest: a sum of 10 over 4 pixels gives 3 instead
            // of 2.
            out.set(x, y, rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        }
    }
    return out;
}

// Scales other to w by h by picking the nearest earlier source pixel, without smoothing: 2 columns
// pasted 4 wide are read as 0, 0, 1, 1. Parts outside this canvas are clipped by set.
void Canvas::paste(const Canvas& other, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            set(x + i, y + j, other.at(i * other.m_width / w, j * other.m_height / h));
        }
    }
}

bool Canvas::writeBmp(const std::string& path) const {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(m_width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(m_height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes, the 14 of the file header and the 40 of the info header
    // that follow here field by field.
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(m_width));
    put32(out, static_cast<std::uint32_t>(m_height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means the bottom row comes first; within a pixel the order
    // is blue, green, red.
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const Rgb p = at(x, y);
            out.push_back(static_cast<std::uint8_t>(blueOf(p)));
            out.push_back(static_cast<std::uint8_t>(greenOf(p)));
            out.push_back(static_cast<std::uint8_t>(redOf(p)));
        }
        out.resize(out.size() + (rowBytes - static_cast<std::uint32_t>(m_width) * 3), 0);
    }
    return writeBytes(path, out);
}

bool Canvas::writeGif(const std::string& path) const {
    // Colours in order of first appearance keep the palette deterministic.
    std::map<Rgb, std::uint8_t> slots;
    std::vector<Rgb> order;
    for (const Rgb p : m_pixels) {
        // One colour more than the palette holds settles that it can't be exact, so counting stops
        // there.
        if (slots.size() > GifWriter::paletteSize) {
            break;
        }
        // The mask may wrap the slot of that one surplus colour, which does no harm because the
        // slots then go unused.
        if (slots.emplace(p, static_cast<std::uint8_t>(order.size() & 0xFF)).second) {
            order.push_back(p);
        }
    }
    GifWriter::Palette palette {};
    std::vector<std::uint8_t> indices(m_pixels.size());
    if (order.size() <= GifWriter::paletteSize) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            palette[i] = {static_cast<std::uint8_t>(redOf(order[i])),
                          static_cast<std::uint8_t>(greenOf(order[i])),
                          static_cast<std::uint8_t>(blueOf(order[i]))};
        }
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            // The scan got through the whole picture in this case, so each pixel's colour has its
            // slot.
            indices[i] = slots[m_pixels[i]];
        }
    } else {
        // Too many colours: fall back on a fixed grid of 6 * 7 * 6 = 252 colours, with the extra
        // level for green. The indices below must use the same formula as the palette here; the
        // highest is (5 * 7 + 6) * 6 + 5 = 251, which fits a byte.
        constexpr int levelsR = 6, levelsG = 7, levelsB = 6;
        for (int r = 0; r < levelsR; ++r) {
            for (int g = 0; g < levelsG; ++g) {
                for (int b = 0; b < levelsB; ++b) {
                    palette[static_cast<std::size_t>((r * levelsG + g) * levelsB + b)] = {
                        static_cast<std::uint8_t>(r * 255 / (levelsR - 1)),
                        static_cast<std::uint8_t>(g * 255 / (levelsG - 1)),
                        static_cast<std::uint8_t>(b * 255 / (levelsB - 1))};
                }
            }
        }
        // Nearest level of a channel: 100 among 6 levels gives (500 + 127) / 255 = 2, which the
        // palette shows as 2 * 255 / 5 = 102.
        const auto level = [](int v, int levels) { return (v * (levels - 1) + 127) / 255; };
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            const Rgb p = m_pixels[i];
            indices[i] = static_cast<std::uint8_t>(
                (level(redOf(p), levelsR) * levelsG + level(greenOf(p), levelsG)) * levelsB +
                level(blueOf(p), levelsB));
        }
    }
    return GifWriter::write(path, m_width, m_height, palette, indices);
}

bool Canvas::writeJpeg(const std::string& path, int quality) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The error handler has to be in place before the compressor is created, as creating it can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(m_width);
    info.image_height = static_cast<JDIMENSION>(m_height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(m_width) * 3);
    // The library advances next_scanline as it accepts rows, so the loop has no counter of its own
    // and one row buffer serves them all.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < m_width; ++x) {
            const Rgb p = at(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(redOf(p));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(greenOf(p));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(blueOf(p));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes what stdio still buffers, so its result can reveal a write that failed late.
    return std::fclose(file) == 0;
}

bool Canvas::writePng(const std::string& path) const {
    std::vector<std::uint8_t> raw;
    // A row takes its filter byte and three bytes per pixel.
    raw.reserve(static_cast<std::size_t>(m_height) * (static_cast<std::size_t>(m_width) * 3 + 1));
    for (int y = 0; y < m_height; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < m_width; ++x) {
            const Rgb p = at(x, y);
            raw.push_back(static_cast<std::uint8_t>(redOf(p)));
            raw.push_back(static_cast<std::uint8_t>(greenOf(p)));
            raw.push_back(static_cast<std::uint8_t>(blueOf(p)));
        }
    }
    // Goes in as the buffer's capacity, the worst case for this input, and comes back from
    // compress2 as the length really used; the buffer is then cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the data alone, while the checksum covers the type and the data. That is
    // why start is taken after the length is written and before the type.
    const auto chunk = [&out](const char* type, const std::vector<std::uint8_t>& data) {
        put32be(out, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
        put32be(out, static_cast<std::uint32_t>(crc));
    };
    std::vector<std::uint8_t> header;
    put32be(header, static_cast<std::uint32_t>(m_width));
    put32be(header, static_cast<std::uint32_t>(m_height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter set, no interlace
    // IHDR has to come first and IEND last; the picture goes into a single IDAT between them.
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return writeBytes(path, out);
}
