/*
 * Paints the character card in layers from back to front and saves it as a bitmap with a key
 * colour round its rounded shape. One box and corner radius drive both the nested panels and the
 * test that picks the keyed pixels, so outline and cut-out agree. The seat, plate and pills take
 * their positions from the class's constants, and later layers cover earlier ones.
 */
#include "tools/content/DemoWubCard.h"

#include "tools/content/BmpFile.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <filesystem>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace toybox;

constexpr Box cardBox {3, 3, DemoWubCard::width - 6.0, DemoWubCard::height - 6.0};
constexpr double cardRadius = 30;

} // namespace

bool DemoWubCard::insideCard(int x, int y) {
    // Tests the pixel's centre, so a pixel is in or out as a whole: at mid-height x = 2 gives 2.5,
    // half a pixel outside the edge at 3, while x = 3 gives 3.5 and is in.
    return SkinPainter::roundRectDistance(cardBox, cardRadius, x + 0.5, y + 0.5) <= 0;
}

Image DemoWubCard::card(const std::string& fontPath) {
    Image picture(width, height);
    SkinPainter painter(picture, fontPath);
    // Plum fills the corners too, so the smoothed edges blend with it and not with the key.
    painter.fill(SkinPainter::solid(plum));
    const double rim = 3;
    const Box frame {cardBox.x + rim, cardBox.y + rim, cardBox.w - 2 * rim, cardBox.h - 2 * rim};
    painter.roundRect(frame, cardRadius - rim,
                      SkinPainter::vertical(sunny, coral, frame.y, frame.y + frame.h));
    const double band = 7;
    // Each inset also comes off the radius, which keeps the corners concentric: 30, then 27, then
    // 20.
    const Box middle {frame.x + band, frame.y + band, frame.w - 2 * band, frame.h - 2 * band};
    painter.roundRect(middle, cardRadius - rim - band,
                      SkinPainter::vertical(treePanelTop, treePanelBottom, middle.y, middle.y + middle.h));
    painter.roundRectOutline(middle, cardRadius - rim - band, 2, cream, 0.8);

    // The picture's seat: a soft round spotlight for the character to stand in.
    const double seatX = pictureX + pictureSize / 2.0;
    const double seatY = pictureY + pictureSize / 2.0;
    painter.circle(seatX, seatY, pictureSize / 2.0 + 2, sky, 0.25);
    painter.circle(seatX, seatY, pictureSize / 2.0 - 10, sky, 0.2);
    painter.circle(seatX, pictureY + pictureSize - 8.0, 34, night, 0.35);
    // A few stars about the seat.
    const double stars[][3] = {{26, 30, 2.0}, {140, 34, 1.6}, {150, 176, 2.0}, {30, 178, 1.4}};
    for (const auto& star : stars) {
        painter.circle(star[0], star[1], star[2], sunny, 0.8);
    }

    // The name plate.
    painter.roundRect(Box {double(nameX), double(nameY), double(nameWidth), double(nameHeight)}, 14,
                      SkinPainter::solid(grape));
    painter.roundRectOutline(Box {double(nameX), double(nameY), double(nameWidth), double(nameHeight)}, 14, 2,
                             sunny, 0.9);

    // Three rows: a coloured dot, the label and the pill that the value is written into.
    const char* labels[3] = {"Shield", "Weapon", "Time"};
    const Rgb dots[3] = {rainbow[4], rainbow[0], rainbow[3]};
    for (int row = 0; row < 3; ++row) {
        const double y = rowY[row];
        const double middleY = y + valueHeight / 2.0;
        painter.circle(nameX + 9.0, middleY, 7, dots[row]);
        painter.circle(nameX + 7.0, middleY - 2.5, 2.5, white, 0.6);
        // Half the text's width is added to the centre, so each label starts at x = 182 whatever
        // its length.
        painter.centredText(labels[row], 15, nameX + 22 + painter.textWidth(labels[row], 15) / 2, middleY + 5,
                            cream);
        const Box pill {double(valueX), y, double(valueWidth), double(valueHeight)};
        painter.roundRect(pill, valueHeight / 2.0, SkinPainter::solid(night));
        painter.roundRectOutline(pill, valueHeight / 2.0, 1.5, dots[row], 0.9);
    }

    // Comes last because the lower seat circle reaches y = 198, past the card's edge at 197.
    SkinPainter::keyOutside(picture, insideCard);
    return picture;
}

void DemoWubCard::write(const std::string& skinRoot, const std::string& fontPath) {
    const fs::path folder(skinRoot);
    fs::create_directories(folder);
    bmpfile::save(card(fontPath), folder / "WubCard.bmp");
}
