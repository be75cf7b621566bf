#include "hub/dialogs/ResourcePictures.h"

#include "resources/ResourceIds.h"

#include <wx/image.h>

#include <cmath>

namespace {

// How much of the pixel (x, y) lies inside a disc, by 4 × 4 samples: soft edges without a
// drawing library.
double coverage(int x, int y, double cx, double cy, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double dx = x + (sx + 0.5) / 4 - cx;
            const double dy = y + (sy + 0.5) / 4 - cy;
            inside += dx * dx + dy * dy <= radius * radius ? 1 : 0;
        }
    }
    return inside / 16.0;
}

struct Disc {
    double cx, cy, radius;
    unsigned char red, green, blue;
};

// The application picture: a round purple character with two eyes, 32 × 32 with alpha.
wxBitmap applicationPicture() {
    constexpr int size = 32;
    wxImage image(size, size);
    image.InitAlpha();
    const Disc discs[] = {
        {16, 17, 14, 0x6a, 0x3d, 0xc8},  // body
        {16, 20, 8, 0x9b, 0x7c, 0xf0},   // belly
        {11, 12, 4.2, 0xff, 0xff, 0xff}, // eyes
        {21, 12, 4.2, 0xff, 0xff, 0xff}, {12, 13, 2, 0x20, 0x18, 0x40}, {22, 13, 2, 0x20, 0x18, 0x40},
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The body's outline gives the alpha; the discs inside it are painted over its colour.
            const Disc& body = discs[0];
            double red = body.red, green = body.green, blue = body.blue;
            for (const Disc& d : discs) {
                const double a = coverage(x, y, d.cx, d.cy, d.radius);
                red = red * (1 - a) + d.red * a;
                green = green * (1 - a) + d.green * a;
                blue = blue * (1 - a) + d.blue * a;
            }
            const auto channel = [](double v) { return static_cast<unsigned char>(std::lround(v)); };
            image.SetRGB(x, y, channel(red), channel(green), channel(blue));
            image.SetAlpha(x, y, channel(255 * coverage(x, y, body.cx, body.cy, body.radius)));
        }
    }
    return wxBitmap(image);
}

} // namespace

wxBitmap resourcePicture(int id) {
    // The window icon is the application picture too.
    if (id == resources::applicationPicture || id == resources::applicationIcon) {
        static const wxBitmap picture = applicationPicture();
        return picture;
    }
    return {};
}
