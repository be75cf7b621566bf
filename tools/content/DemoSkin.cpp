/*
 * Draws the pictures of each layout and writes them with the settings that say where the buttons
 * and panels lie. Positions are given once, in an 800 × 600 layout, and a Scale turns them into
 * pixels for both the pictures and the settings. writeLayout draws the two backgrounds and the
 * mask first, because each button picture starts as a cut-out of the finished main background. The
 * button tables then feed writeButtons, which draws the pictures, and buttonLines, which writes
 * the matching settings lines. writeModule repeats this for each module in a folder of its own.
 */
#include "tools/content/DemoSkin.h"

#include "tools/content/BmpFile.h"
#include "tools/content/DemoChildFrameSkin.h"
#include "tools/content/SkinPainter.h"
#include "tools/content/ToyBoxColours.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

using platform::gfx::Image;

namespace {

namespace fs = std::filesystem;

using namespace toybox;

// The shape only picks the starting label size in writeButton, 22 for Round and 17 for Pill. Both
// get ends rounded by half their height, so a Round button becomes a circle only because its box
// is square.
enum class Shape { Pill, Round };
// For Minimise and Restore writeButton draws the sign itself and ignores the label, which is why
// their designs leave it empty.
enum class Icon { Text, Minimise, Restore };

// The texts are bare pointers and must outlive the design; the tables below use string literals.
// The tooltip goes into a comma-separated settings line, so a comma in it would add a field.
struct ButtonDesign {
    const char* name;
    const char* label;
    const char* tooltip;
    Rgb colour;
    Shape shape {Shape::Pill};
    Icon icon {Icon::Text};
};

// The box counts from the origin handed to buttonLines and writeButtons: the picture's corner for
// the frame's buttons, the module origin in the tray for a module's.
struct PlacedButton {
    ButtonDesign design;
    Box box; // in the base 800 × 600 layout
};

// Positions of the base layout, scaled for the larger ones.
struct Scale {
    // Pixels per base unit, taken from the layout's width: 1024 / 800 = 1.28.
    double s {1};
    double operator()(double v) const { return v * s; }
    Box operator()(const Box& b) const { return Box {b.x * s, b.y * s, b.w * s, b.h * s}; }
    // Whole pixels for settings, cropping and font sizes, while shapes are drawn with the
    // unrounded values: at 1.28 a width of 42 is 53.76 and becomes 54.
    int round(double v) const { return static_cast<int>(std::lround(v * s)); }
};

// The mask is made of the body and the lid alone, which works because the other boxes lie within
// these two. A part moved beyond them would be drawn but masked out.
constexpr Box bodyBox {0, 50, 800, 550};
constexpr Box lidBox {24, 0, 752, 124};
constexpr Box treeBox {28, 140, 224, 328};
constexpr Box clientBox {268, 140, 504, 328};
// Covers the tree's place and the stage together: it starts at the tree's left edge, 28, and ends
// at the stage's right edge, 28 + 744 = 268 + 504 = 772.
constexpr Box wideClientBox {28, 140, 744, 328};
constexpr Box reportBox {268, 478, 504, 38};
constexpr Box trayBox {28, 528, 744, 56};
// The origin lies 8 units inside the tray's corner (28, 528). Buttons 40 high then end at 576 and
// leave the same 8 units above the tray's lower edge at 584.
constexpr double moduleOriginX = 36;
constexpr double moduleOriginY = 536;

// The order of this list sets the numbers of the settings lines, since buttonLines counts from 1
// in the order given.
std::vector<PlacedButton> frameButtons() {
    std::vector<PlacedButton> buttons = {
        {{"BUTTON_ABOUT", "?", "About", {76, 168, 242}, Shape::Round}, {44, 12, 42, 42}},
        {{"BUTTON_TOGGLE", "Tree", "Show or hide the tree", {108, 202, 92}}, {94, 14, 72, 38}},
        {{"BUTTON_MINIMIZE", "", "Minimise", {255, 200, 60}, Shape::Round, Icon::Minimise},
         {636, 12, 42, 42}},
        {{"BUTTON_RESTORE", "", "Restore the viewers", {108, 202, 92}, Shape::Round, Icon::Restore},
         {682, 12, 42, 42}},
        {{"BUTTON_EXIT", "X", "Exit", {240, 72, 72}, Shape::Round}, {728, 12, 42, 42}},
    };
    const ButtonDesign tabs[] = {
        {"BUTTON_ALBUM", "Album", "Your album", {255, 96, 96}},
        {"BUTTON_SITE", "Site", "The Dedu site", {255, 150, 48}},
        {"BUTTON_FACTORY", "Factory", "Make a Dedu", {232, 184, 32}},
        {"BUTTON_EXCHANGE", "Swap", "Swap Dedus", {92, 190, 80}},
        {"BUTTON_WUBNOVAWAR", "Arena", "Play in the arena", {64, 150, 236}},
        {"BUTTON_MPWAR", "Duel", "Play a friend", {150, 98, 226}},
        {"BUTTON_OPTIONS", "Options", "Options", {236, 92, 170}},
    };
    // Seven tabs, 96 wide with gaps of 7, run from 42 to 42 + 6 × 103 + 96 = 756, inside the lid,
    // which ends at 776.
    double x = 42;
    for (const ButtonDesign& tab : tabs) {
        buttons.push_back({tab, {x, 70, 96, 42}});
        x += 103;
    }
    return buttons;
}

// Thirteen buttons of 52 in steps of 56 take 12 × 56 + 52 = 724 units. From the module origin at
// 36 they end at 760, and the tray ends at 772, so there is no room for a fourteenth.
std::vector<PlacedButton> albumButtons() {
    const ButtonDesign designs[] = {
        {"BUTTON_PGUP", "Prev", "Previous series", {255, 150, 48}},
        {"BUTTON_PGDN", "Next", "Next series", {255, 150, 48}},
        {"BUTTON_ANIMATE", "Play", "Animate", {92, 190, 80}},
        {"BUTTON_TOGGLEROTATE", "Spin", "Rotate", {92, 190, 80}},
        {"BUTTON_ZOOMIN", "Zoom+", "Zoom in", {64, 150, 236}},
        {"BUTTON_ZOOMOUT", "Zoom-", "Zoom out", {64, 150, 236}},
        {"BUTTON_LIGHTRED", "Red", "Red light", {240, 72, 72}},
        {"BUTTON_LIGHTGREEN", "Green", "Green light", {60, 170, 90}},
        {"BUTTON_TILE", "Tile", "Tile the viewers", {150, 98, 226}},
        {"BUTTON_DESKTOP", "Desk", "Put it on the desktop", {236, 92, 170}},
        {"BUTTON_AGENT", "Agent", "Desktop agent", {236, 92, 170}},
        {"BUTTON_TEMP1", "S1", "First series", {232, 184, 32}},
        {"BUTTON_TEMP2", "S2", "Second series", {232, 184, 32}},
    };
    std::vector<PlacedButton> buttons;
    double x = 0;
    for (const ButtonDesign& design : designs) {
        buttons.push_back({design, {x, 0, 52, 40}});
        x += 56;
    }
    return buttons;
}

// Module boxes start at (0, 0) because writeModule supplies the module origin; adding the tray's
// position here would count it twice.
std::vector<PlacedButton> siteButtons() {
    return {{{"BUTTON_BACK", "Back", "Back one page", {255, 150, 48}}, {0, 0, 104, 40}}};
}

// The market's buttons: the frame shows "Offer it" for a picked character and "Deal!" once the
// child has chosen in a deal.
std::vector<PlacedButton> exchangeButtons() {
    return {{{"BUTTON_OFFER", "Offer it", "Offer the picked Dedu", {92, 190, 80}}, {0, 0, 112, 40}},
            {{"BUTTON_DEALDONE", "Deal!", "Send my choice", {240, 72, 72}}, {120, 0, 104, 40}},
            {{"BUTTON_RESPOND", "Answer", "Answer an offer", {64, 150, 236}}, {232, 0, 104, 40}}};
}

// The arena lobby's buttons: the picked Dedu joins the team, the game starts, or the team is
// cleared to choose again.
std::vector<PlacedButton> lobbyButtons() {
    return {{{"BUTTON_ADDWUB", "Add", "Add the picked Dedu", {92, 190, 80}}, {0, 0, 104, 40}},
            {{"BUTTON_STARTGAME", "Start!", "Start a game", {240, 72, 72}}, {112, 0, 120, 40}},
            {{"BUTTON_CANCEL", "Clear", "Choose again", {255, 150, 48}}, {240, 0, 104, 40}}};
}

// Binary mode keeps the '\n' line ends as they are on every platform. A failed open leaves the
// stream in a failed state, so the test after the write catches that too.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Drops everything up to and including the first underscore, so BUTTON_PGUP gives PGUP; a name
// without an underscore is kept whole.
std::string imageBase(const std::string& name) {
    const auto underscore = name.find('_');
    return underscore == std::string::npos ? name : name.substr(underscore + 1);
}

// The four state pictures of a button, drawn over the background it sits on.
void writeButton(const ButtonDesign& design, const Image& background, int x, int y, int w, int h, double s,
                 const fs::path& folder, const std::string& fontPath) {
    // The plain look is 0, a lighter one with an inner ring 1, the darker pushed-in one 2 and the
    // greyed one 3. The file's suffix is one higher.
    for (int state = 0; state < 4; ++state) {
        // Each state starts from a fresh cut-out, so the soft edges blend with the background at
        // that very spot and nothing of the previous state shows through.
        Image picture = SkinPainter::crop(background, x, y, w, h);
        SkinPainter painter(picture, fontPath);
        Rgb base = design.colour;
        Rgb ink = white;
        double gloss = 0.38;
        double dy = 0;
        if (state == 1) {
            base = SkinPainter::mix(base, white, 0.28);
        } else if (state == 2) {
            base = SkinPainter::mix(base, Rgb {0, 0, 0}, 0.22);
            gloss = 0.12;
            // Only the label or sign moves down, through cy; the body stays in place.
            dy = 2 * s;
        } else if (state == 3) {
            base = SkinPainter::mix(SkinPainter::grey(base), white, 0.35);
            ink = Rgb {236, 236, 236};
            gloss = 0.2;
        }
        // The margin leaves room for the shadow, which reaches one unit below the body: in a box
        // 42 high at scale 1 the body ends at 40.5 and the shadow at 41.5.
        const double inset = 1.5 * s;
        const Box shape {inset, inset, w - 2 * inset, h - 2 * inset};
        const double radius = shape.h / 2;
        // A soft shadow under the button, then the jelly body with its gloss.
        painter.roundRect(Box {shape.x + 1 * s, shape.y + 2 * s, shape.w - 1 * s, shape.h - 1 * s}, radius,
                          SkinPainter::solid(plum), 0.35);
        painter.roundRect(
            shape, radius,
            SkinPainter::vertical(SkinPainter::mix(base, white, 0.3), base, shape.y, shape.y + shape.h));
        painter.roundRect(
            Box {shape.x + shape.h * 0.18, shape.y + 2 * s, shape.w - shape.h * 0.36, shape.h * 0.42},
            shape.h * 0.21, SkinPainter::solid(white), gloss);
        painter.roundRectOutline(shape, radius, 2.2 * s, SkinPainter::mix(base, plum, 0.65));
        if (state == 1) {
            painter.roundRectOutline(Box {shape.x + 2 * s, shape.y + 2 * s, shape.w - 4 * s, shape.h - 4 * s},
                                     radius - 2 * s, 2.2 * s, sunny);
        }
        const double cx = w / 2.0;
        const double cy = h / 2.0 + dy;
        const Rgb outline = state == 3 ? Rgb {150, 150, 150} : SkinPainter::mix(base, plum, 0.75);
        if (design.icon == Icon::Minimise) {
            painter.roundRect(Box {cx - 8 * s, cy + 3 * s, 16 * s, 5 * s}, 2.5 * s,
                              SkinPainter::solid(outline), 0.7);
            painter.roundRect(Box {cx - 9 * s, cy + 2 * s, 16 * s, 5 * s}, 2.5 * s, SkinPainter::solid(ink));
        } else if (design.icon == Icon::Restore) {
            // The rear square, up and to the right, is drawn first. The front one follows 6 units
            // lower and further left, and its filling in the button's colour hides the lines
            // behind it.
            for (double offset : {4.0, -2.0}) {
                const Box square {cx - 7 * s + offset * s, cy - 9 * s + (4 - offset) * s, 13 * s, 12 * s};
                painter.roundRect(square, 2 * s, SkinPainter::solid(base));
                painter.roundRectOutline(square, 2 * s, 2.6 * s, ink);
            }
        } else {
            // Labels shrink until they fit inside the rounded ends.
            int size = static_cast<int>(std::lround((design.shape == Shape::Round ? 22 : 17) * s));
            // A box 52 wide at scale 1 leaves 38 pixels for the text. Size 8 is the floor: the
            // loop stops there whether or not the label fits.
            while (size > 8 && painter.textWidth(design.label, size) > w - 14 * s) {
                --size;
            }
            painter.outlinedText(design.label, size, cx, cy, ink, outline, 1.6 * s);
        }
        // Designs that share a base name within one folder would overwrite each other's pictures.
        bmpfile::save(picture, folder / (imageBase(design.name) + "_" + std::to_string(state + 1) + ".bmp"));
    }
}

void drawDots(SkinPainter& painter, const Scale& sc, double width, double height) {
    // Polka dots over the body, in a staggered grid.
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 20; ++column) {
            const double x = (column * 44 + (row % 2) * 22 + 14);
            const double y = 136 + row * 36;
            // Dividing by the scale brings the picture's size back to base units, 1024 / 1.28 =
            // 800. The grid is larger than that, so its last dots drop out: column 18 of an even
            // row would lie at 18 × 44 + 14 = 806.
            if (x < width / sc.s && y < height / sc.s) {
                painter.circle(sc(x), sc(y), sc(7), sunny, 0.28);
            }
        }
    }
}

// Paints from back to front, so the order of the calls decides what covers what: the body's
// outline goes over the dots, and the lid over the body. The tree choice changes only the left
// column and the width of the stage; everything painted before it is the same in both pictures.
Image drawBackground(const Scale& sc, int width, int height, bool withTree, const std::string& fontPath) {
    Image picture(width, height);
    SkinPainter painter(picture, fontPath);
    painter.fill(SkinPainter::solid(sky));
    // The box and its dotted front.
    painter.roundRect(sc(bodyBox), sc(56), SkinPainter::vertical(coral, berry, sc(50), height));
    drawDots(painter, sc, width, height);
    painter.roundRectOutline(sc(bodyBox), sc(56), sc(5), plum);
    // The striped lid with its gloss and the name plate.
    painter.stripes(sc(lidBox), sc(44), rainbow, 6, sc(40));
    painter.roundRect(Box {sc(lidBox.x), sc(lidBox.y), sc(lidBox.w), sc(56)}, sc(44),
                      SkinPainter::solid(white), 0.22);
    painter.roundRectOutline(sc(lidBox), sc(44), sc(5), plum);
    const Box plate {300, 10, 200, 48};
    painter.roundRect(sc(plate), sc(24), SkinPainter::vertical(white, cream, sc(10), sc(58)));
    painter.roundRectOutline(sc(plate), sc(24), sc(3.5), plum);
    painter.outlinedText("Dedu", sc.round(34), sc(400), sc(34), Rgb {255, 110, 70}, plum, sc(2.4));
    // The tray of the module buttons and the report ribbon.
    painter.roundRect(sc(trayBox), sc(28), SkinPainter::solid(white), 0.25);
    painter.roundRectOutline(sc(trayBox), sc(28), sc(3), plum, 0.5);
    painter.roundRect(sc(reportBox), sc(19),
                      SkinPainter::vertical(Rgb {150, 98, 226}, Rgb {110, 60, 190}, sc(478), sc(516)));
    painter.roundRectOutline(sc(reportBox), sc(19), sc(3), plum);
    // Panels: the tree on the left (Main layout only), the module's stage.
    const Box stage = withTree ? clientBox : wideClientBox;
    if (withTree) {
        painter.roundRect(sc(treeBox), sc(26),
                          SkinPainter::vertical(treePanelTop, treePanelBottom, sc(140), sc(468)));
        painter.roundRectOutline(sc(treeBox), sc(26), sc(5), cream);
        // Toy blocks under the tree.
        const Rgb blocks[] = {{255, 96, 96}, {255, 218, 72}, {76, 168, 242}};
        // The blocks stand at 40, 104 and 168 with one letter each. The last ends at 224, inside
        // the tree panel's right edge at 252.
        for (int i = 0; i < 3; ++i) {
            const Box block {40.0 + i * 64, 478, 56, 38};
            painter.roundRect(sc(block), sc(10), SkinPainter::solid(blocks[i]));
            painter.roundRectOutline(sc(block), sc(10), sc(3), plum);
            painter.outlinedText(std::string(1, "DED"[i]), sc.round(24), sc(block.x + 28), sc(block.y + 19),
                                 white, plum, sc(1.5));
        }
    } else {
        // Without the tree a pale strip takes the place of the blocks, level with the report
        // ribbon that begins at 268.
        painter.roundRect(Box {sc(28), sc(478), sc(224), sc(38)}, sc(19), SkinPainter::solid(white), 0.25);
    }
    painter.roundRect(sc(stage), sc(26),
                      SkinPainter::vertical(Rgb {48, 62, 140}, Rgb {22, 30, 80}, sc(140), sc(468)));
    // Positions come from the index alone, so each run gives the same picture. They spread over
    // the stage's own width, hence differ between the two layouts, and keep 20 units from its
    // edges; star 0 lands exactly on that margin, as sin(0) is 0.
    for (int i = 0; i < 24; ++i) {
        // A few fixed stars on the stage.
        const auto spread = [](double seed) { return seed - std::floor(seed); };
        const double x = stage.x + 20 + spread(std::sin(i * 12.9898) * 43758.5453) * (stage.w - 40);
        const double y = stage.y + 20 + spread(std::sin(i * 78.233) * 12345.6789) * (stage.h - 40);
        painter.circle(sc(x), sc(y), sc(1.2 + (i % 3)), white, 0.55);
    }
    painter.roundRectOutline(sc(stage), sc(26), sc(5), cream);
    return picture;
}

// Tests each pixel's centre against the same scaled boxes and radii that drawBackground uses for
// the body and the lid. A change to a radius there must be made here too, or the mask no longer
// follows the picture.
Image drawMask(const Scale& sc, int width, int height, const std::string& fontPath) {
    Image mask(width, height);
    SkinPainter painter(mask, fontPath);
    painter.fill(SkinPainter::solid(white));
    // Hard edges: every pixel is either pure white (outside) or black.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto inside = [&](const Box& box, double radius) {
                const Box b = sc(box);
                const double r = sc(radius);
                const double px = x + 0.5;
                const double py = y + 0.5;
                // qx and qy say how far the centre lies beyond the box shrunk by its radius. For
                // pixel (0, 50) and the body at scale 1 both are 55.5; their hypotenuse of about
                // 78.5 exceeds the radius of 56, so the corner pixel stays white.
                const double qx = std::abs(px - (b.x + b.w / 2)) - (b.w / 2 - r);
                const double qy = std::abs(py - (b.y + b.h / 2)) - (b.h / 2 - r);
                return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
                           r <=
                       0;
            };
            if (inside(bodyBox, 56) || inside(lidBox, 44)) {
                mask.setArgb(x, y, 0xFF000000);
            }
        }
    }
    return mask;
}

std::string rect(const Scale& sc, const Box& b) {
    std::ostringstream out;
    out << sc.round(b.x) << ", " << sc.round(b.y) << ", " << sc.round(b.w) << ", " << sc.round(b.h);
    return out.str();
}

// Writes one numbered line for each button: name, place, size, tooltip and a last field of 0,
// which writeLayout turns into 1 for the selected tab. At scale 1 the first frame line is
// "1=BUTTON_ABOUT,44,12,42,42,About,0".
std::string buttonLines(const Scale& sc, const std::vector<PlacedButton>& buttons, double originX,
                        double originY) {
    std::ostringstream out;
    int key = 1;
    for (const PlacedButton& button : buttons) {
        // Positions are rounded after the origin is added, so that they meet the background.
        const int x = sc.round(originX + button.box.x) - sc.round(originX);
        const int y = sc.round(originY + button.box.y) - sc.round(originY);
        out << key++ << "=" << button.design.name << "," << x << "," << y << "," << sc.round(button.box.w)
            << "," << sc.round(button.box.h) << "," << button.design.tooltip << ",0\n";
    }
    return out.str();
}

// Places are rounded exactly as in buttonLines, so each cut-out comes from the spot that the
// settings name. The two must change together.
void writeButtons(const Scale& sc, const std::vector<PlacedButton>& buttons, double originX, double originY,
                  const Image& background, const fs::path& folder, const std::string& fontPath) {
    for (const PlacedButton& button : buttons) {
        const int x = sc.round(originX + button.box.x);
        const int y = sc.round(originY + button.box.y);
        writeButton(button.design, background, x, y, sc.round(button.box.w), sc.round(button.box.h), sc.s,
                    folder, fontPath);
    }
}

// page: the module's start page, relative to the installation folder; empty for none.
void writeModule(const Scale& sc, const fs::path& skinFolder, const std::string& name,
                 const std::vector<PlacedButton>& buttons, const std::string& page, const Image& mainPicture,
                 const Image& togglePicture, const std::string& fontPath) {
    const fs::path folder = skinFolder / name;
    fs::create_directories(folder);
    std::ostringstream ini;
    // Both layouts get the same button lines, as the tray does not move when the tree is hidden.
    // An empty list leaves just the section headings.
    ini << "[Main_BUTTONINFO]\n" << buttonLines(sc, buttons, moduleOriginX, moduleOriginY);
    ini << "\n[Toggle_BUTTONINFO]\n" << buttonLines(sc, buttons, moduleOriginX, moduleOriginY);
    ini << "\n[CLIENTINFO]\nTOGGLE_TREE_ONSTART=0\n";
    const std::string inset =
        rect(sc, Box {clientBox.x + 12, clientBox.y + 12, clientBox.w - 24, clientBox.h - 24});
    const std::string wide = rect(
        sc, Box {wideClientBox.x + 12, wideClientBox.y + 12, wideClientBox.w - 24, wideClientBox.h - 24});
    // Demo gets only the wide area, under a key spelt in capitals; the other modules get one area
    // for each layout.
    if (name == "Demo") {
        ini << "TOGGLE_CORD=" << wide << "\n";
    } else {
        ini << "Main_CORD=" << inset << "\nToggle_CORD=" << wide << "\n";
    }
    if (name == "Album") {
        // The entrance's line under the clouds, above the friends on the hill, in the plum of
        // the frame's outlines; the series icon follows it.
        ini << "\n[OpenTitles]\nSerieshPercent1000=6000\nWubNumberyPercent1000=44000\nFontName=Arial\n"
               "SeriescolorR=84\nSeriescolorG=28\nSeriescolorB=78\nSeriesIcon=SeriesIcon.bmp\n";
    }
    if (!page.empty()) {
        ini << "\n[MAIN_PAGE]\nPage=" << page << "\n";
    }
    ini << "\n[Help]\nHelpPage=\n";
    writeText(folder / (name + ".ini"), ini.str());
    // The tray looks the same in both layouts, so the main picture serves for the buttons.
    (void)togglePicture;
    // Needs the finished main picture, since the button pictures are cut from it at the tray.
    writeButtons(sc, buttons, moduleOriginX, moduleOriginY, mainPicture, folder, fontPath);
}

} // namespace

void DemoSkin::write(const std::string& skinRoot, const std::string& fontPath) {
    for (const Layout& layout : layouts) {
        writeLayout(layout, (fs::path(skinRoot) / layout.folder).string(), fontPath);
    }
}

// Creates the folder before anything is saved, then writes the backgrounds, the frame's buttons,
// "skin.ini" and the modules. Existing files of the same names are replaced.
void DemoSkin::writeLayout(const Layout& layout, const std::string& folderText, const std::string& fontPath) {
    const fs::path folder(folderText);
    fs::create_directories(folder);
    // One factor serves both directions, so a layout must keep the 4:3 shape of 800 × 600. The
    // present ones do: 1024 × 768 gives 1.28 both ways and 1152 × 864 gives 1.44.
    const Scale sc {layout.width / 800.0};
    const Image mainPicture = drawBackground(sc, layout.width, layout.height, true, fontPath);
    const Image togglePicture = drawBackground(sc, layout.width, layout.height, false, fontPath);
    bmpfile::save(mainPicture, folder / "Main.bmp");
    bmpfile::save(togglePicture, folder / "Toggle.bmp");
    bmpfile::save(drawMask(sc, layout.width, layout.height, fontPath), folder / "Mask.bmp");

    const std::vector<PlacedButton> frame = frameButtons();
    // The frame's buttons lie on the lid, which looks the same with and without the tree, so one
    // set cut from the main picture is enough.
    writeButtons(sc, frame, 0, 0, mainPicture, folder, fontPath);
    std::ostringstream ini;
    // The pictures are BMP files already: nothing for the hub to convert.
    ini << "[SCREEN]\nMain=Main.bmp\nToggle=Toggle.bmp\nMask=Mask.bmp\nJPG2BMP=1.0\n";
    // Unlike the other areas, the ribbon is written as four edges; right and bottom are summed
    // before rounding.
    ini << "ReportLeft=" << sc.round(reportBox.x) << "\nReportTop=" << sc.round(reportBox.y)
        << "\nReportRight=" << sc.round(reportBox.x + reportBox.w)
        << "\nReportBottom=" << sc.round(reportBox.y + reportBox.h)
        << "\nreportFontName=Arial\nreportFontH=" << sc.round(20) << "\n";
    // The frame starts on the album: its tab is selected.
    std::string mainLines = buttonLines(sc, frame, 0, 0);
    const std::string albumLine = "BUTTON_ALBUM,";
    const auto album = mainLines.find(albumLine);
    // Finds the end of the album's line and swaps its closing ",0" for ",1". This relies on the
    // button being in the list and on buttonLines ending the line with a one-digit field. The
    // comma in the search text makes sure that the whole name matches.
    const auto albumEnd = mainLines.find('\n', album);
    mainLines.replace(albumEnd - 2, 2, ",1");
    ini << "\n[Main_BUTTONINFO]\n" << mainLines << "\n[Toggle_BUTTONINFO]\n" << mainLines;
    ini << "\n[TREEINFO]\nRECT_CORD="
        << rect(sc, Box {treeBox.x + 12, treeBox.y + 12, treeBox.w - 24, treeBox.h - 24})
        << "\nTextColor=250, 250, 250\n";
    ini << "\n[MODULE_BUTTONSINFO]\nZERO_CORD=" << sc.round(moduleOriginX) << ", " << sc.round(moduleOriginY)
        << ", 0\n";
    // Besides its own work in the folder, this call returns settings text that belongs in
    // "skin.ini", so it must come before writeText.
    ini << DemoChildFrameSkin::write(folder.string(), fontPath);
    writeText(folder / "skin.ini", ini.str());

    writeModule(sc, folder, "Album", albumButtons(), "", mainPicture, togglePicture, fontPath);
    // The arena lobby's page lies in the installation folder, one for each layout's size.
    writeModule(sc, folder, "WubNovaWar", lobbyButtons(), layout.gamePage, mainPicture, togglePicture,
                fontPath);
    // The site's pages open from a page of the installation, which forwards to the site.
    writeModule(sc, folder, "Site", siteButtons(), "LocalSite\\SiteStart.htm", mainPicture, togglePicture,
                fontPath);
    writeModule(sc, folder, "Exchange", exchangeButtons(), "LocalSite\\Exchange.htm", mainPicture,
                togglePicture, fontPath);
    // An empty button list still produces the module's folder and settings, just without button
    // pictures.
    writeModule(sc, folder, "Factory", {}, "LocalSite\\FactoryStart.htm", mainPicture, togglePicture,
                fontPath);
    writeModule(sc, folder, "Demo", {}, "", mainPicture, togglePicture, fontPath);
}
