#include "tools/content/DemoRegistrationSkin.h"

#include "tools/content/BmpFile.h"
#include "tools/content/DialogPanel.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <cmath>
#include <filesystem>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace toybox;

using Rect = DemoRegistrationSkin::Rect;

constexpr Box panelBox {3, 3, DemoRegistrationSkin::width - 6.0, DemoRegistrationSkin::height - 6.0};
constexpr double panelRadius = 30;
constexpr double rim = 3;
// The dark inner panel that holds the page; the title sits above it on the frame's colours.
constexpr Box innerBox {14, 52, DemoRegistrationSkin::width - 28.0, DemoRegistrationSkin::height - 64.0};
constexpr double innerRadius = 22;
constexpr const char* title = "Join the Dedu club!";
// Room for the title between the friends at the left and the close button.
constexpr double titleLeft = 120;
constexpr double titleRight = DemoRegistrationSkin::closeButton.left - 12.0;

// A round little friend waving from the title band: a body, a shine, two eyes and a smile.
void friendFace(SkinPainter& painter, double cx, double cy, double r, Rgb body) {
    painter.circle(cx + 1, cy + 2, r, plum, 0.35);
    painter.circle(cx, cy, r, SkinPainter::mix(body, plum, 0.35));
    painter.circle(cx, cy, r - 1.6, body);
    painter.circle(cx - r * 0.35, cy - r * 0.4, r * 0.3, white, 0.45);
    for (const double side : {-1.0, 1.0}) {
        painter.circle(cx + side * r * 0.33, cy - r * 0.05, r * 0.2, white);
        painter.circle(cx + side * r * 0.33 + 0.6, cy - r * 0.02, r * 0.11, plum);
    }
    // The smile: small beads along the lower arc.
    for (int i = -3; i <= 3; ++i) {
        const double angle = i * 0.28;
        painter.circle(cx + std::sin(angle) * r * 0.42, cy + r * 0.22 + std::cos(angle) * r * 0.2, r * 0.07,
                       plum);
    }
}

} // namespace

bool DemoRegistrationSkin::insidePanel(int x, int y) {
    return SkinPainter::roundRectDistance(panelBox, panelRadius, x + 0.5, y + 0.5) <= 0;
}

Image DemoRegistrationSkin::background(const std::string& fontPath) {
    Image picture(width, height);
    SkinPainter painter(picture, fontPath);
    const Box frame = dialog_panel::paintFrame(painter, panelBox, panelRadius, rim, width / 2.0, 23);

    // Three friends at the left of the title, the middle one a little higher.
    const double bandY = (frame.y + innerBox.y) / 2 + 1;
    friendFace(painter, 38, bandY + 2, 14, rainbow[4]);
    friendFace(painter, 66, bandY - 1, 15, sunny);
    friendFace(painter, 94, bandY + 2, 14, leaf);

    int titleSize = 24;
    while (titleSize > 10 && painter.textWidth(title, titleSize) > titleRight - titleLeft) {
        --titleSize;
    }
    painter.outlinedText(title, titleSize, (titleLeft + titleRight) / 2, bandY, white, plum, 2.0);
    // The close button's seat: a soft dark hollow.
    const Box hollow = closeButton.box(2);
    painter.roundRect(hollow, hollow.h / 2, SkinPainter::solid(plum), 0.45);
    painter.roundRectOutline(hollow, hollow.h / 2, 1.5, white, 0.18);

    dialog_panel::paintInner(painter, innerBox, innerRadius);

    dialog_panel::paintPageMat(painter, embeddedWeb);

    SkinPainter::keyOutside(picture, insidePanel);
    return picture;
}

Image DemoRegistrationSkin::close(bool lit, const std::string& fontPath) {
    Image picture = SkinPainter::crop(background(fontPath), closeButton);
    SkinPainter painter(picture, fontPath);
    const Rgb base = lit ? SkinPainter::mix(berry, white, 0.28) : berry;
    const double size = closeButton.width();
    const double centre = size / 2;
    const double radius = size / 2 - 1.5;
    // A jelly ball: shadow, body, gloss, rim; lit, a sunny ring.
    painter.circle(centre + 1, centre + 1.5, radius, plum, 0.35);
    const Box ball {centre - radius, centre - radius, 2 * radius, 2 * radius};
    painter.roundRect(
        ball, radius,
        SkinPainter::vertical(SkinPainter::mix(base, white, 0.3), base, ball.y, ball.y + ball.h));
    painter.roundRect(Box {centre - radius * 0.6, centre - radius * 0.85, radius * 1.2, radius * 0.7},
                      radius * 0.35, SkinPainter::solid(white), lit ? 0.45 : 0.35);
    painter.roundRectOutline(ball, radius, 2.0, SkinPainter::mix(base, plum, 0.65));
    if (lit) {
        painter.roundRectOutline(Box {ball.x + 2, ball.y + 2, ball.w - 4, ball.h - 4}, radius - 2, 2.0,
                                 sunny);
    }
    // The cross: beads along both diagonals, its shadow first.
    const double arm = radius * 0.45;
    for (const double shadow : {1.0, 0.0}) {
        for (int i = -8; i <= 8; ++i) {
            const double t = i / 8.0 * arm;
            for (const double sign : {-1.0, 1.0}) {
                painter.circle(centre + t + shadow, centre + sign * t + shadow, 1.9,
                               shadow > 0 ? SkinPainter::mix(base, plum, 0.75) : white,
                               shadow > 0 ? 0.7 : 1.0);
            }
        }
    }
    return picture;
}

void DemoRegistrationSkin::write(const std::string& skinRoot, const std::string& fontPath) {
    const fs::path folder(skinRoot);
    fs::create_directories(folder);
    bmpfile::save(background(fontPath), folder / "UI_Registration.bmp");
    bmpfile::save(close(false, fontPath), folder / "Registration_Close.bmp");
    bmpfile::save(close(true, fontPath), folder / "Registration_Close_over.bmp");
}
