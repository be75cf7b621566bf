/*
 * Paints an 800 by 600 picture and saves it as a JPEG. SkinPainter and the scenery functions draw
 * into the same Image, so the order of the calls decides what covers what: sky, crater, gates and
 * ships, then the two plates with their text. write() paints the picture afresh at each call and
 * hands it to the JPEG writer.
 */
#include "tools/content/ArenaLoadScreen.h"

#include "tools/content/ArenaScenery.h"
#include "tools/content/JpegPicture.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <tuple>

using platform::gfx::Image;

using namespace scenery;
using namespace toybox;

Image ArenaLoadScreen::picture(const std::string& boldFontPath) {
    Image picture(width, height);
    SkinPainter painter(picture, boldFontPath);
    const double horizon = 300;
    painter.fill(SkinPainter::vertical(Rgb {110, 186, 255}, Rgb {226, 244, 255}, 0, horizon));

    // The sky: sun, a ringed planet, clouds and a few twinkles.
    painter.circle(86, 86, 52, sunny, 0.25);
    // Drawn over the fainter disc of radius 52, this leaves a pale halo 14 pixels wide around the
    // sun.
    painter.circle(86, 86, 38, sunny);
    planet(painter, picture, 712, 96, 30);
    cloud(painter, 190, 200, 20);
    cloud(painter, 560, 178, 16);
    cloud(painter, 40, 250, 14);
    for (const auto& [x, y, r] : {std::tuple {620.0, 40.0, 9.0},
                                  {650.0, 170.0, 6.0},
                                  {250.0, 60.0, 7.0},
                                  {160.0, 140.0, 5.0},
                                  {760.0, 210.0, 7.0}}) {
        twinkle(picture, x, y, r);
    }

    const double cx = width / 2.0;
    crater(picture, cx, 470, 1);

    // Gates, a saucer far off, pods and the player's ship.
    gate(picture, 612, 386, 52);
    hoverShip(picture, 300, 362, 34);
    gate(picture, 168, 470, 104);
    pod(picture, 676, 500, 46, podGreen, 1);
    pod(picture, 82, 560, 40, podGreen, 2);
    pod(picture, 520, 402, 28, podRed, 4);
    playerShip(picture, 430, 446, 150);

    // The game's name on a plate, as on the toy box's lid.
    const Box plate {cx - 250, 34, 500, 110};
    // The shadow goes first, shifted 4 right and 6 down, so the plate covers all but its lower
    // right edge.
    painter.roundRect(Box {plate.x + 4, plate.y + 6, plate.w, plate.h}, plate.h / 2, SkinPainter::solid(plum),
                      0.3);
    // The gradient takes picture coordinates, not coordinates within the box: it runs from y 34 to
    // 144.
    painter.roundRect(plate, plate.h / 2, SkinPainter::vertical(white, cream, plate.y, plate.y + plate.h));
    painter.roundRectOutline(plate, plate.h / 2, 5, plum);
    painter.outlinedText("WUBNova War", 66, cx, plate.y + plate.h / 2, coral, plum, 4);

    // "Loading..." on a ribbon at the bottom.
    const Box ribbon {cx - 120, 538, 240, 44};
    painter.roundRect(Box {ribbon.x + 3, ribbon.y + 4, ribbon.w, ribbon.h}, ribbon.h / 2,
                      SkinPainter::solid(plum), 0.3);
    painter.roundRect(
        ribbon, ribbon.h / 2,
        SkinPainter::vertical(Rgb {150, 98, 226}, Rgb {110, 60, 190}, ribbon.y, ribbon.y + ribbon.h));
    painter.roundRectOutline(ribbon, ribbon.h / 2, 3, plum);
    painter.centredText("Loading...", 28, cx, ribbon.y + ribbon.h / 2, white);
    return picture;
}

void ArenaLoadScreen::write(const std::filesystem::path& installation, const std::string& boldFontPath) {
    // The picture is finished before save() starts, so a font that cannot be loaded throws before
    // an old file is touched.
    jpegpicture::save(picture(boldFontPath), installation / fileName);
}
