#include "tools/content/DemoDownloadSkin.h"

#include "tools/content/BmpFile.h"
#include "tools/content/DialogPanel.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace toybox;

using Rect = DemoDownloadSkin::Rect;

constexpr Box panelBox {3, 3, DemoDownloadSkin::width - 6.0, DemoDownloadSkin::height - 6.0};
constexpr double panelRadius = 30;
constexpr double rim = 3;
// The dark inner panel that holds the page, the progress bar and Cancel; the title sits above it
// on the frame's coral.
constexpr Box innerBox {14, 50, DemoDownloadSkin::width - 28.0, DemoDownloadSkin::height - 62.0};
constexpr double innerRadius = 22;
constexpr const char* title = "Your new friends are on their way!";
// Room for the title left of the Minimize button.
constexpr double titleLeft = 20;
constexpr double titleRight = DemoDownloadSkin::minimizeButton.left - 8.0;
// The progress bar's groove reaches this far beyond the bar on every side.
constexpr double grooveMargin = 4;

// A soft dark hollow under a button, so that its place shows even before the button is there.
void seat(SkinPainter& painter, const Rect& rect) {
    const Box hollow = rect.box(2);
    painter.roundRect(hollow, hollow.h / 2, SkinPainter::solid(plum), 0.45);
    painter.roundRectOutline(hollow, hollow.h / 2, 1.5, white, 0.18);
}

// A jelly pill over the background beneath the seat: the body, its gloss and a darker rim; lit, it
// is lighter with a sunny ring.
Image jellyButton(const Image& background, const Rect& rect, Rgb colour, bool lit,
                  const std::string& fontPath,
                  const std::function<void(SkinPainter&, Rgb ink, Rgb outline)>& face) {
    Image picture = SkinPainter::crop(background, rect);
    SkinPainter painter(picture, fontPath);
    const Rgb base = lit ? SkinPainter::mix(colour, white, 0.28) : colour;
    const double inset = 1.5;
    const Box shape {inset, inset, rect.width() - 2 * inset, rect.height() - 2 * inset};
    const double radius = std::min(shape.h, shape.w) / 2;
    painter.roundRect(Box {shape.x + 1, shape.y + 2, shape.w - 1, shape.h - 1}, radius,
                      SkinPainter::solid(plum), 0.35);
    painter.roundRect(
        shape, radius,
        SkinPainter::vertical(SkinPainter::mix(base, white, 0.3), base, shape.y, shape.y + shape.h));
    painter.roundRect(Box {shape.x + shape.h * 0.18, shape.y + 2, shape.w - shape.h * 0.36, shape.h * 0.42},
                      shape.h * 0.21, SkinPainter::solid(white), lit ? 0.45 : 0.35);
    painter.roundRectOutline(shape, radius, 2.2, SkinPainter::mix(base, plum, 0.65));
    if (lit) {
        painter.roundRectOutline(Box {shape.x + 2, shape.y + 2, shape.w - 4, shape.h - 4}, radius - 2, 2.2,
                                 sunny);
    }
    face(painter, white, SkinPainter::mix(base, plum, 0.75));
    return picture;
}

} // namespace

bool DemoDownloadSkin::insidePanel(int x, int y) {
    return SkinPainter::roundRectDistance(panelBox, panelRadius, x + 0.5, y + 0.5) <= 0;
}

Image DemoDownloadSkin::background(const std::string& fontPath) {
    Image picture(width, height);
    SkinPainter painter(picture, fontPath);
    const Box frame = dialog_panel::paintFrame(painter, panelBox, panelRadius, rim, width / 2.0, 15);

    int titleSize = 18;
    while (titleSize > 10 && painter.textWidth(title, titleSize) > titleRight - titleLeft) {
        --titleSize;
    }
    const double titleY = (frame.y + innerBox.y) / 2 + 1;
    painter.outlinedText(title, titleSize, (titleLeft + titleRight) / 2, titleY, white, plum, 1.8);
    seat(painter, minimizeButton);

    dialog_panel::paintInner(painter, innerBox, innerRadius);
    // A few faint stars in the inner panel's margins.
    const double stars[][3] = {
        {19, 246, 1.3}, {246, 244, 1.2}, {341, 244, 1.3}, {246, 284, 1.2}, {30, 283, 1.1}};
    for (const auto& star : stars) {
        painter.circle(star[0], star[1], star[2], sunny, 0.6);
    }

    dialog_panel::paintPageMat(painter, embeddedWeb);

    // The progress bar's groove: dark, with a light lip, a little larger than the bar.
    const Box groove = progressCtrl.box(grooveMargin);
    painter.roundRect(groove, groove.h / 2, SkinPainter::solid(Rgb {22, 16, 52}));
    painter.roundRectOutline(groove, groove.h / 2, 1.5, white, 0.35);
    seat(painter, cancelButton);

    SkinPainter::keyOutside(picture, insidePanel);
    return picture;
}

Image DemoDownloadSkin::cancel(bool lit, const std::string& fontPath) {
    const Image beneath = background(fontPath);
    return jellyButton(beneath, cancelButton, berry, lit, fontPath,
                       [](SkinPainter& painter, Rgb ink, Rgb outline) {
                           const char* label = "Cancel";
                           int size = 17;
                           while (size > 8 && painter.textWidth(label, size) > cancelButton.width() - 18) {
                               --size;
                           }
                           painter.outlinedText(label, size, cancelButton.width() / 2.0,
                                                cancelButton.height() / 2.0 + 1, ink, outline, 1.6);
                       });
}

Image DemoDownloadSkin::minimize(bool lit, const std::string& fontPath) {
    const Image beneath = background(fontPath);
    // Yellow like the main window's minimise button.
    const Rgb yellow {255, 200, 60};
    return jellyButton(
        beneath, minimizeButton, yellow, lit, fontPath, [](SkinPainter& painter, Rgb ink, Rgb outline) {
            // The "_": a short bar low in the button, with its shadow.
            const double cx = minimizeButton.width() / 2.0;
            const double cy = minimizeButton.height() / 2.0;
            painter.roundRect(Box {cx - 4.5, cy + 4, 11, 4}, 2, SkinPainter::solid(outline), 0.7);
            painter.roundRect(Box {cx - 5.5, cy + 3, 11, 4}, 2, SkinPainter::solid(ink));
        });
}

void DemoDownloadSkin::write(const std::string& skinRoot, const std::string& fontPath) {
    const fs::path folder(skinRoot);
    fs::create_directories(folder);
    bmpfile::save(background(fontPath), folder / "UI_Download.bmp");
    bmpfile::save(cancel(false, fontPath), folder / "Download_Cancel.bmp");
    bmpfile::save(cancel(true, fontPath), folder / "Download_Cancel_over.bmp");
    bmpfile::save(minimize(false, fontPath), folder / "Download_Minimize.bmp");
    bmpfile::save(minimize(true, fontPath), folder / "Download_Minimize_over.bmp");
}
