/*
 * Builds a demo installation folder out of text sources, drawing the pictures and synthesising the
 * sounds instead of storing them. buildInstallation drives everything: it first writes the tables
 * and copies the settings folders into the output, then reads those tables back through DbTable to
 * learn which types, series and characters need files. That order matters, because makeTypeFiles
 * takes file names from attribute files already in place, and writeOwnedDescriptors joins rows of
 * tables already written. The sample packages come last; each is assembled in a temporary stage
 * folder, zipped, scrambled and the stage removed. A failed write is turned into an exception, so
 * the build stops at the first one.
 */
#include "tools/content/DemoInstallation.h"

#include "tools/content/ArenaModels.h"
#include "tools/content/ArenaMusic.h"
#include "tools/content/ArenaParticles.h"
#include "tools/content/ArenaSounds.h"
#include "tools/content/Canvas.h"
#include "tools/content/CreatureModel.h"
#include "tools/content/DemoSounds.h"
#include "tools/content/Jingle.h"

#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace demo {
namespace {

// Sizes are in pixels. The body texture is twice as wide as it is high, and the portraits and tree
// icons are square.
constexpr int textureWidth = 128;
constexpr int textureHeight = 64;
constexpr int gamePictureSize = 64;
constexpr int typePictureSize = 96;
constexpr int treeIconSize = 24;
// At this size both scale factors in seriesBackground are 1, so its layout numbers are then plain
// pixels.
constexpr int backgroundWidth = 640;
constexpr int backgroundHeight = 480;
// Tree icons are masked by their top-left pixel: a colour no creature uses.
constexpr Rgb iconKey = 0xFF00FF;

// Binary mode keeps the bytes as stored, which matters because this also loads pictures and sounds
// for writeZip. Streaming an empty file sets the fail bit on the string stream, but str() still
// returns an empty string, so empty files are accepted.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates missing parent folders, so callers can write into a stage or type folder that does not
// exist yet. Binary mode matters for the tables: text mode on Windows would turn the CR LF made by
// withCrLf into CR CR LF.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Turns the false returned by the picture, sound and archive writers into an exception. The path
// serves only the message, which is why some callers pass a bare file name.
void check(bool ok, const fs::path& path) {
    if (!ok) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Table files are kept with plain line ends in content/; the program's tables end lines in CR LF.
std::string withCrLf(const std::string& text) {
    // Dropping each CR first and adding one before each LF makes the result the same for either
    // kind of input: "a\nb" and "a\r\nb" both become "a\r\nb", and converting twice changes
    // nothing.
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// Table names are the section names of the schema, in file order. The name is cut at the closing
// bracket, so "[DEDU]" gives "DEDU" even when a CR follows the bracket. The size test skips an
// empty "[]".
std::vector<std::string> schemaTables(const fs::path& schema) {
    std::vector<std::string> names;
    std::istringstream lines(readText(schema));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() > 2 && line.front() == '[') {
            names.push_back(line.substr(1, line.find(']') - 1));
        }
    }
    return names;
}

// Builds the first line of a table from the schema's keys Col1, Col2 and so on, keeping the text
// before the first space of each value: "ID Text" and "NAME Text" give "ID,NAME" and a CR LF.
// Numbering must run without gaps, because the first missing key ends the loop and later columns
// would be left out.
std::string headerLine(const fs::path& schema, const std::string& table) {
    const IniFile ini(schema.string());
    std::string header;
    for (int n = 1;; ++n) {
        const std::string value = ini.readString(table, "Col" + std::to_string(n), "");
        if (value.empty()) {
            break;
        }
        header += (n > 1 ? "," : "") + value.substr(0, value.find(' '));
    }
    return header + "\r\n";
}

// Reads a colour written as three decimal numbers, such as "250 200 50". A missing key or fewer
// than three numbers yields the fallback whole; a partly read colour is never mixed with it.
Rgb colourValue(const IniFile& ini, const std::string& section, const std::string& key, Rgb fallback) {
    int r = 0, g = 0, b = 0;
    const std::string text = ini.readString(section, key, "");
    if (std::sscanf(text.c_str(), "%d %d %d", &r, &g, &b) != 3) {
        return fallback;
    }
    return rgb(r, g, b);
}

// Passes each field's current value as the fallback, so a design needs to list only what differs
// from the defaults of CreatureDesign. Texture is the exception: it falls back to an empty name,
// which makeTypeFiles takes to mean that no texture is written.
CreatureDesign designOf(const fs::path& designs, const std::string& folder) {
    const IniFile ini(designs.string());
    CreatureDesign d;
    d.name = folder;
    d.shape = ini.readString(folder, "Shape", d.shape);
    d.width = ini.readFloat(folder, "Width", d.width);
    d.height = ini.readFloat(folder, "Height", d.height);
    d.body = colourValue(ini, folder, "Body", d.body);
    d.belly = colourValue(ini, folder, "Belly", d.belly);
    d.accent = colourValue(ini, folder, "Accent", d.accent);
    d.ears = ini.readString(folder, "Ears", d.ears);
    d.tail = ini.readString(folder, "Tail", d.tail);
    d.extra = ini.readString(folder, "Extra", d.extra);
    d.pattern = ini.readString(folder, "Pattern", d.pattern);
    d.animation = ini.readString(folder, "Animation", d.animation);
    d.texture = ini.readString(folder, "Texture", "");
    return d;
}

bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    // This test must come first: the comparison below walks the whole of end and would run past
    // the start of a shorter text.
    if (text.size() < end.size()) {
        return false;
    }
    // Both strings are read from their last character backwards. The casts to unsigned char are
    // needed because std::tolower is undefined for negative values other than EOF.
    return std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The tree icon: the portrait drawn with hard edges on the key colour.
Canvas treeIcon(const CreatureDesign& d) {
    return creaturePortrait(d, treeIconSize, iconKey, true);
}

// Every generated file of a character type, into its folder: model, body texture, game pictures,
// the type's picture, tree icon and sound, under the names its attribute file gives.
void makeTypeFiles(const fs::path& designs, const std::string& folderName, const fs::path& folder,
                   const std::string& attributeFile) {
    // The design comes from the shared designs file under folderName, while the model and sound
    // names come from the attribute file inside folder. That file must therefore be copied there
    // before this function runs.
    const CreatureDesign d = designOf(designs, folderName);
    const IniFile attributes((folder / attributeFile).string());
    const std::string model = attributes.readString("WubData", "XFileName", "");
    if (!model.empty()) {
        writeText(folder / model, creatureModelText(d));
    }
    if (!d.texture.empty()) {
        check(creatureTexture(d, textureWidth, textureHeight).writeBmp((folder / d.texture).string()),
              folder / d.texture);
    }
    // One portrait on white is saved in both formats, so the two game pictures come from the same
    // drawing.
    const Canvas portrait = creaturePortrait(d, gamePictureSize, 0xFFFFFF, false);
    check(portrait.writeBmp((folder / "GamePic.bmp").string()), folder / "GamePic.bmp");
    check(portrait.writeGif((folder / "GamePic.gif").string()), folder / "GamePic.gif");
    // The larger picture that the arena lobby and the market show, named as the site's packages
    // name it.
    const fs::path picture = folder / ("pic" + folderName + ".gif");
    check(creaturePortrait(d, typePictureSize, 0xFFFFFF, false).writeGif(picture.string()), picture);
    const fs::path icon = folder / ("icon" + folderName + ".gif");
    check(treeIcon(d).writeGif(icon.string()), icon);

    // The extension of the name in the attribute file picks the encoder: ".mp3" in any case gives
    // MP3, anything else WAV. An empty name means no sound is made.
    const std::string sound = attributes.readString("WubData", "SoundFileName", "");
    if (!sound.empty()) {
        // Tune is not part of CreatureDesign, so it is read from the designs file here, with 0
        // when absent. It picks the jingle and also shifts the second argument within a cycle of
        // seven: tune 9 gives 60 + 2 = 62.
        const int tune = static_cast<int>(IniFile(designs.string()).readFloat(folderName, "Tune", 0));
        const auto samples = synthesise(jingleFor(tune), 60 + tune % 7);
        const bool ok = endsWithIgnoringCase(sound, ".mp3") ? writeMp3((folder / sound).string(), samples)
                                                            : writeWav((folder / sound).string(), samples);
        check(ok, folder / sound);
    }
}

// ---- pictures of the installation ----

void hills(Canvas& c, int base, int amplitude, double waves, double phase, Rgb colour) {
    // Fills one column at a time from the wave down to the bottom edge. The sine is mapped to
    // 0..1, so base is the lowest the ridge gets and base - amplitude the highest: base 400 and
    // amplitude 50 keep it between rows 350 and 400. Since t runs over the picture's width, waves
    // is the number of full waves across it at any size.
    for (int x = 0; x < c.width(); ++x) {
        const double t = double(x) / c.width();
        const int top =
            base - static_cast<int>(amplitude * (0.5 + 0.5 * std::sin(t * waves * 6.2831853 + phase)));
        c.fillRect(x, top, 1, c.height() - top, colour);
    }
}

// Positions are laid out for 640 by 480 and scaled by sx and sy. Shapes are painted from back to
// front, so the order of calls decides what covers what. A look that is not Ocean, Sky or Forest
// gets the meadow, so a new series name still yields a picture.
Canvas seriesBackground(const std::string& look, int width, int height) {
    Canvas c(width, height);
    const double sx = width / 640.0;
    const double sy = height / 480.0;
    if (look == "Ocean") {
        c.verticalGradient(0x7FD3F5, 0x1E5FA8);
        // The remainders scatter the bubbles without a random generator, so each build draws the
        // same picture. For k = 7 the x position is 679 - 640 = 39 before scaling.
        for (int k = 0; k < 24; ++k) {
            const double x = std::fmod(k * 97.0, 640.0) * sx;
            const double y = (40 + std::fmod(k * 53.0, 360.0)) * sy;
            const double r = (4 + k % 5 * 2) * sx;
            c.fillEllipse(x, y, r, r, 0xCFEFFF);
            // The smaller disc is filled with the gradient's colour at the bubble's own height, so
            // the pale disc beneath shows as a ring with water inside it.
            c.fillEllipse(x, y, r * 0.7, r * 0.7, mix(0x7FD3F5, 0x1E5FA8, y / height));
        }
        hills(c, static_cast<int>(440 * sy), static_cast<int>(30 * sy), 2.0, 1.0, 0xF2DCA0);
    } else if (look == "Sky") {
        c.verticalGradient(0x101040, 0x403A80);
        for (int k = 0; k < 40; ++k) {
            c.fillStar(std::fmod(k * 131.0, 640.0) * sx, std::fmod(k * 71.0, 420.0) * sy,
                       (3 + k % 4 * 2) * sx, 0xFFF6B0);
        }
        // The moon's crescent is a bright disc partly covered by a second one in the sky's colour
        // at row 68 of 480. Moving the second disc vertically means changing that fraction too, or
        // its edge would show against the gradient.
        c.fillEllipse(540 * sx, 80 * sy, 46 * sx, 46 * sx, 0xFFF8D0);
        c.fillEllipse(522 * sx, 68 * sy, 40 * sx, 40 * sx, mix(0x101040, 0x403A80, 68.0 / 480));
        hills(c, static_cast<int>(460 * sy), static_cast<int>(30 * sy), 1.5, 0.3, 0x2A2560);
    } else if (look == "Forest") {
        c.verticalGradient(0xBFE6FF, 0xE8F6FF);
        hills(c, static_cast<int>(380 * sy), static_cast<int>(40 * sy), 1.2, 0.5, 0x6FAE5A);
        for (int k = 0; k < 9; ++k) {
            const double x = (30 + k * 72) * sx;
            // The trunk goes first, since the crown reaches down to row 340 and must cover the
            // trunk's top 40 rows.
            c.fillRect(static_cast<int>(x - 8 * sx), static_cast<int>(300 * sy), static_cast<int>(16 * sx),
                       static_cast<int>(80 * sy), 0x7A5030);
            c.fillEllipse(x, 280 * sy, 44 * sx, 60 * sy, k % 2 ? 0x3E8E40 : 0x2F7A38);
        }
        hills(c, static_cast<int>(470 * sy), static_cast<int>(25 * sy), 2.0, 2.0, 0x4E9A48);
    } else { // Meadow and the entrance
        c.verticalGradient(0x8FD0FF, 0xE0F4FF);
        // Both radii use sx, so the sun stays a circle when width and height are scaled
        // differently, as in the long entrance picture.
        c.fillEllipse(90 * sx, 80 * sy, 42 * sx, 42 * sx, 0xFFE45C);
        for (int k = 0; k < 4; ++k) {
            const double x = (180 + k * 130) * sx;
            const double y = (60 + (k % 2) * 40) * sy;
            c.fillEllipse(x, y, 40 * sx, 16 * sy, 0xFFFFFF);
            c.fillEllipse(x + 22 * sx, y - 10 * sy, 26 * sx, 18 * sy, 0xFFFFFF);
        }
        hills(c, static_cast<int>(400 * sy), static_cast<int>(50 * sy), 1.3, 0.0, 0x8CCF6A);
        hills(c, static_cast<int>(460 * sy), static_cast<int>(40 * sy), 2.1, 1.7, 0x6DB851);
        for (int k = 0; k < 30; ++k) {
            const double x = std::fmod(k * 89.0, 640.0) * sx;
            const double y = (420 + std::fmod(k * 37.0, 55.0)) * sy;
            const Rgb petal = k % 3 == 0 ? 0xFF8FB8 : (k % 3 == 1 ? 0xFFFFFF : 0xFFD84A);
            c.fillEllipse(x, y, 6 * sx, 6 * sx, petal);
            c.fillEllipse(x, y, 2.5 * sx, 2.5 * sx, 0xF0A020);
        }
    }
    return c;
}

Canvas entrancePicture(int width, int height) {
    Canvas c = seriesBackground("Meadow", width, height);
    // The friends scale with the height alone, so a wider picture keeps their size and spacing and
    // only leaves more room at the sides.
    const double s = height / 480.0;
    // A row of little friends peeking over the hill.
    const Rgb colours[] = {0xFAC832, 0x8CD778, 0x5ABEE6, 0xFA96C8, 0xBEAAF0};
    for (int k = 0; k < 5; ++k) {
        // A fresh design each time leaves the fields not set here at their defaults; the friends
        // differ only in colours and ears.
        CreatureDesign d;
        d.body = colours[k];
        d.belly = mix(colours[k], 0xFFFFFF, 0.6);
        d.accent = mix(colours[k], 0x000000, 0.3);
        d.ears = k % 2 ? "round" : "none";
        const Canvas friendPicture = creaturePortrait(d, 96, 0x000000, false);
        // Centres the row of five: k - 2 runs from -2 to 2, the steps are 110 apart, and 48 is
        // half a portrait. At 640 by 480 the left edges run from 52 to 492.
        const int x = static_cast<int>(width / 2 + (k - 2) * 110 * s - 48 * s);
        const int y = static_cast<int>(300 * s);
        for (int j = 0; j < static_cast<int>(96 * s); ++j) {
            for (int i = 0; i < static_cast<int>(96 * s); ++i) {
                // Dividing by s looks up the nearest source pixel, and the loop limits keep the
                // index below 96. Black is the portrait's background here and is skipped, so the
                // meadow stays visible around each friend.
                const Rgb p = friendPicture.at(static_cast<int>(i / s), static_cast<int>(j / s));
                if (p != 0x000000) {
                    c.set(x + i, y + j, p);
                }
            }
        }
    }
    return c;
}

Canvas seriesIcon() {
    // A pointing hand's simpler cousin: a round green arrow to the tree.
    Canvas c(32, 32, 0xFFFFFF);
    c.fillEllipse(16, 16, 14, 14, 0x3FA24A);
    // Draws the arrow's head row by row with its right side fixed at column 16. Row 16 starts at
    // column 8 and is 9 pixels wide, while rows 8 and 24 are a single pixel at column 16, so the
    // tip points left and the bar below forms the shaft.
    for (int y = 8; y <= 24; ++y) {
        const int half = 8 - std::abs(y - 16);
        c.fillRect(8 + (8 - half), y, half + 1, 1, 0xFFFFFF);
    }
    c.fillRect(14, 13, 11, 7, 0xFFFFFF);
    return c;
}

// Both forms must leave the top-left pixel in iconKey, since that pixel defines the mask. The
// shapes therefore start at least two pixels in from the left.
Canvas treeSeriesIcon(bool selected) {
    // A little book: closed when not selected, open when selected.
    Canvas c(treeIconSize, treeIconSize, iconKey);
    if (selected) {
        c.fillRect(2, 5, 10, 14, 0xFFF4D0);
        c.fillRect(12, 5, 10, 14, 0xFFF4D0);
        c.fillRect(11, 4, 2, 16, 0xC04040);
        for (int y = 8; y < 17; y += 3) {
            c.fillRect(4, y, 6, 1, 0x9090A0);
            c.fillRect(14, y, 6, 1, 0x9090A0);
        }
    } else {
        c.fillRect(5, 3, 14, 18, 0x4060C0);
        c.fillRect(7, 5, 10, 14, 0x5A7FE0);
        c.fillStar(12, 11, 5, 0xFFE45C, true);
    }
    return c;
}

// The leftmost ellipse starts at column 2, which leaves the top-left pixel in the key colour for
// the mask.
Canvas serverIcon() {
    Canvas c(treeIconSize, treeIconSize, iconKey);
    c.fillEllipse(8, 14, 6, 5, 0x9EC8F0, true);
    c.fillEllipse(14, 11, 7, 7, 0x9EC8F0, true);
    c.fillEllipse(18, 15, 5, 4, 0x9EC8F0, true);
    c.fillRect(8, 14, 12, 5, 0x9EC8F0);
    c.fillRect(11, 15, 3, 7, 0x2F5F9F);
    return c;
}

// The larger star reaches 11 pixels from the centre at 12, so it stays clear of the key pixel in
// the corner.
Canvas arrivalIcon() {
    Canvas c(treeIconSize, treeIconSize, iconKey);
    c.fillStar(12, 12, 11, 0xFFC020, true);
    c.fillStar(12, 12, 6, 0xFFF080, true);
    return c;
}

Canvas unavailablePicture() {
    CreatureDesign d = missingDesign();
    Canvas c = creaturePortrait(d, gamePictureSize, 0xFFFFFF, false);
    return c;
}

// ---- descriptors and packages ----

std::string descriptorText(const DbTable& dedu, const DbTable& type, const DbTable& series,
                           const DbTable* pop) {
    std::string t = "[DEDU]\r\nID=" + dedu.getField(db::DEDU::ID) + "\r\n\r\n[WUBTYPES]\r\n";
    for (const char* key :
         {db::WUBTYPES::TYPENAME, db::WUBTYPES::TYPEID, db::WUBTYPES::ATTRFNAME, db::WUBTYPES::DIRNAME,
          db::WUBTYPES::XPOS, db::WUBTYPES::YPOS, db::WUBTYPES::WPOS, db::WUBTYPES::HPOS}) {
        t += std::string(key) + "=" + type.getField(key) + "\r\n";
    }
    t += "\r\n[SERIES]\r\n";
    for (const char* key : {db::SERIES::SERIESID, db::SERIES::NAME, db::SERIES::STARTNUMBER}) {
        t += std::string(key) + "=" + series.getField(key) + "\r\n";
    }
    if (pop != nullptr) {
        t += "\r\n[POPDATA]\r\n";
        for (const char* key : {db::POPDATA::SUBJECT, db::POPDATA::POINTEDSITE, db::POPDATA::FREQUENCY,
                                db::POPDATA::TALKTEXT, db::POPDATA::PWHERE}) {
            t += std::string(key) + "=" + pop->getField(key) + "\r\n";
        }
    }
    return t;
}

// Writes one descriptor per row of the characters table by following its keys: character to type
// by TYPEID, type to series by SERIESID. Only the first matching row is used. A missing type or
// series stops the build, while pop data, looked up by the type's id, is optional. The tables are
// read from the output folder, so they must be written before this is called.
void writeOwnedDescriptors(const fs::path& out) {
    const std::string folder = out.string();
    DbTable dedu(db::DEDU::TABLE, folder);
    dedu.selectWhere("", "");
    while (dedu.fetchNext()) {
        DbTable type(db::WUBTYPES::TABLE, folder);
        type.selectWhere(db::WUBTYPES::TYPEID, dedu.getField(db::DEDU::TYPEID));
        if (!type.fetchNext()) {
            throw std::runtime_error("character " + dedu.getField(db::DEDU::ID) + " has no type");
        }
        DbTable series(db::SERIES::TABLE, folder);
        series.selectWhere(db::SERIES::SERIESID, type.getField(db::WUBTYPES::SERIESID));
        if (!series.fetchNext()) {
            throw std::runtime_error("type " + type.getField(db::WUBTYPES::TYPEID) + " has no series");
        }
        DbTable pop(db::POPDATA::TABLE, folder);
        pop.selectWhere(db::POPDATA::SUBJECT, type.getField(db::WUBTYPES::TYPEID));
        const bool hasPop = pop.fetchNext();
        writeText(out / dedu.getField(db::DEDU::FILENAME),
                  descriptorText(dedu, type, series, hasPop ? &pop : nullptr));
    }
}

// Directory iteration has no defined order, so the paths are sorted to give the same sequence on
// each run.
std::vector<fs::path> sortedFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A series package: its tables (CR LF) and settings files, with the series' background drawn
// under the name the settings give; inner paths kept.
void makeSeriesPackage(const fs::path& source, const fs::path& stage, const fs::path& archive) {
    std::vector<ZipEntry> entries;
    for (const fs::path& file : sortedFiles(source)) {
        // The path relative to source, with '/' separators, becomes both the name in the archive
        // and the place under stage. A table is recognised by that whole name, so only one at the
        // top of the package is converted to CR LF.
        const std::string name = fs::relative(file, source).generic_string();
        const fs::path staged = stage / name;
        const bool table = name == db::NEW_SERIES::TABLE || name == db::NEW_WUBTYPES::TABLE;
        writeText(staged, table ? withCrLf(readText(file)) : readText(file));
        entries.push_back({name, staged});
    }
    // The series' background picture, named after its settings file.
    for (const fs::path& file : sortedFiles(source)) {
        // The settings file's stem serves as both the look and the picture's name:
        // "Series/Ocean.ini" gives an Ocean background stored as "Series/Ocean.bmp". This loop
        // runs after the one above, which has already created the staged folder by writing the
        // settings file there.
        if (file.extension() == ".ini" && file.parent_path().filename() == "Series") {
            const std::string look = file.stem().string();
            const fs::path picture = stage / "Series" / (look + ".bmp");
            check(seriesBackground(look, backgroundWidth, backgroundHeight).writeBmp(picture.string()),
                  picture);
            entries.push_back({"Series/" + look + ".bmp", picture});
        }
    }
    // The pictures were appended after the files, so the list is sorted again by archive name to
    // fix the order of entries.
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    if (!writeZip(archive, entries)) {
        throw std::runtime_error("cannot write " + archive.string());
    }
}

// A character package from content/packages/<type>: the descriptor, the type's files as its
// attribute file names them, and a series package for every sub-folder; zipped flat, then
// scrambled as packages travel.
void makeCharacterPackage(const fs::path& designs, const fs::path& source, const fs::path& outFolder) {
    const fs::path stage = outFolder / (source.filename().string() + ".stage");
    // Clears what an interrupted run may have left. Without this, copy_file below would throw on
    // the first file that already exists, and stale files would end up in the package.
    fs::remove_all(stage);
    fs::create_directories(stage);
    std::string descriptor;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), stage / entry.path().filename());
            // The match is on the exact upper-case extension. A package source should hold one
            // such file, since a later one would replace the earlier and the descriptor also names
            // the finished package.
            if (entry.path().extension() == ".WUB") {
                descriptor = entry.path().filename().string();
            }
        }
    }
    if (descriptor.empty()) {
        throw std::runtime_error("no descriptor in " + source.string());
    }
    // Read from the stage, after the copying loop, so that the attribute file it names is already
    // beside it when makeTypeFiles opens it.
    const IniFile descriptorFile((stage / descriptor).string());
    const std::string folderName = descriptorFile.readString("WUBTYPES", "DIRNAME", "");
    makeTypeFiles(designs, folderName, stage, descriptorFile.readString("WUBTYPES", "ATTRFNAME", ""));
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_directory()) {
            const std::string name = entry.path().filename().string();
            makeSeriesPackage(entry.path(), stage / (name + ".series"), stage / (name + ".WBS"));
            // The inner stage has to go before the listing below, which takes each entry of the
            // stage as a file to zip.
            fs::remove_all(stage / (name + ".series"));
        }
    }
    std::vector<ZipEntry> entries;
    for (const auto& entry : fs::directory_iterator(stage)) {
        entries.push_back({entry.path().filename().string(), entry.path()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    // The package is named after its descriptor: "abc.WUB" gives "abc.zip" and then "abc.wbp". The
    // plain archive is only the input for the scrambling and is removed afterwards.
    const std::string base = fs::path(descriptor).stem().string();
    const fs::path plain = outFolder / (base + ".zip");
    if (!writeZip(plain, entries)) {
        throw std::runtime_error("cannot write " + plain.string());
    }
    EncryptorDecryptor(plain.string(), (outFolder / (base + ".wbp")).string()).encrypt();
    fs::remove(plain);
    fs::remove_all(stage);
}

} // namespace

bool writeZip(const fs::path& archive, const std::vector<ZipEntry>& entries) {
    fs::create_directories(archive.parent_path());
    zipFile zip = zipOpen64(archive.string().c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        // The entry time is set by hand because the file's own time would change the archive's
        // bytes on each build. Months count from 0, so this is noon on 1 January.
        zip_fileinfo info {};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_hour = 12;
        const std::string bytes = readText(entry.file);
        // Once ok is false the remaining zip calls are skipped by the short circuit, so no entry
        // is written after a failed one.
        ok = ok && zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_BEST_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first in the expression so that it runs even after a failure, releasing the
    // handle; the result is true only when both the entries and the closing succeeded.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

void buildInstallation(const fs::path& content, const fs::path& out) {
    fs::create_directories(out);
    const fs::path schema = content / "schema.ini";
    const fs::path designs = content / "creatures.ini";
    fs::copy_file(schema, out / "schema.ini", fs::copy_options::overwrite_existing);

    // Tables: content's rows, or a header line alone; each with its scrambled copy.
    for (const std::string& table : schemaTables(schema)) {
        const fs::path source = content / "tables" / table;
        const std::string text = fs::exists(source) ? withCrLf(readText(source)) : headerLine(schema, table);
        writeText(out / table, text);
        // The scrambled copy is made from the file just written, so it holds the converted text,
        // or the lone header line, and not the source in content/.
        EncryptorDecryptor((out / table).string(), EncryptorDecryptor::copyPath((out / table).string()))
            .encrypt();
    }
    // An empty characters table in scrambled form: the move of an older installation's collection
    // puts it in place of the older characters table.
    std::string emptyCharacters = headerLine(schema, db::DEDU::TABLE);
    for (char& c : emptyCharacters) {
        // The cast to unsigned char keeps bytes above 127 from reaching scrambleByte as negative
        // numbers.
        c = static_cast<char>(EncryptorDecryptor::scrambleByte(static_cast<unsigned char>(c)));
    }
    writeText(out / "SBUWEMPTY", emptyCharacters);

    // Settings, attribute and talk files and the installation's own pages as they stand.
    for (const auto& entry : fs::directory_iterator(content)) {
        const std::string name = entry.path().filename().string();
        // Pages keep the spelling the program asks for: "gamePage.htm", "gameLog.HTM".
        if (entry.is_regular_file() &&
            (endsWithIgnoringCase(name, ".html") || endsWithIgnoringCase(name, ".htm") ||
             endsWithIgnoringCase(name, ".css"))) {
            fs::copy_file(entry.path(), out / name, fs::copy_options::overwrite_existing);
        }
        // The three folders left out are handled elsewhere: tables were converted above, packages
        // are built at the end, and only the stylesheet is taken from site. Every other folder is
        // copied whole, which is how the types' attribute files get into place.
        if (entry.is_directory() && name != "tables" && name != "packages" && name != "site") {
            fs::copy(entry.path(), out / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    // The installation's pages dress like the site's: one stylesheet for both.
    fs::copy_file(content / "site" / "pages.css", out / "pages.css", fs::copy_options::overwrite_existing);

    // Every type's generated files.
    DbTable types(db::WUBTYPES::TABLE, out.string());
    types.selectWhere("", "");
    while (types.fetchNext()) {
        const std::string folderName = types.getField(db::WUBTYPES::DIRNAME);
        makeTypeFiles(designs, folderName, out / folderName, types.getField(db::WUBTYPES::ATTRFNAME));
    }
    // The types the local builder offers: a built package carries only the descriptor, so each
    // offered type's folder must already be in the installation.
    DbTable offered(db::SERVERWUBTYPES::TABLE, out.string());
    offered.selectWhere("", "");
    while (offered.fetchNext()) {
        const std::string folderName = offered.getField(db::SERVERWUBTYPES::DIRNAME);
        makeTypeFiles(designs, folderName, out / folderName, offered.getField(db::SERVERWUBTYPES::ATTRFNAME));
    }
    makeTypeFiles(designs, "MissingWub", out / "MissingWub", "MissingWub.TYP");
    check(unavailablePicture().writeBmp((out / "MissingWub" / "unavailable.bmp").string()),
          "unavailable.bmp");

    // Series backgrounds, named by the series rows.
    DbTable series(db::SERIES::TABLE, out.string());
    series.selectWhere("", "");
    while (series.fetchNext()) {
        std::string picture = series.getField(db::SERIES::BGIMAGEFNAME);
        // The rows may hold Windows separators, which other platforms would treat as part of the
        // file name. With '/' in place, "Series\Ocean.bmp" yields the folder "Series" and the stem
        // "Ocean", which selects the look.
        std::replace(picture.begin(), picture.end(), '\\', '/');
        if (!picture.empty()) {
            fs::create_directories((out / picture).parent_path());
            check(seriesBackground(fs::path(picture).stem().string(), backgroundWidth, backgroundHeight)
                      .writeBmp((out / picture).string()),
                  out / picture);
        }
    }
    check(entrancePicture(backgroundWidth, backgroundHeight)
              .writeJpeg((out / "Quorvana_entrance.jpg").string()),
          "Quorvana_entrance.jpg");
    // The long form is 800 by 480: the landscape is stretched sideways by 1.25, while the friends
    // keep their size because the height is unchanged.
    check(entrancePicture(backgroundWidth * 5 / 4, backgroundHeight)
              .writeJpeg((out / "Quorvana_entranceLONG.jpg").string()),
          "Quorvana_entranceLONG.jpg");
    check(seriesIcon().writeBmp((out / "SeriesIcon.bmp").string()), "SeriesIcon.bmp");
    fs::create_directories(out / "Skin");
    check(treeSeriesIcon(false).writeBmp((out / "Skin" / "UnSelect.bmp").string()), "UnSelect.bmp");
    check(treeSeriesIcon(true).writeBmp((out / "Skin" / "Select.bmp").string()), "Select.bmp");
    check(serverIcon().writeGif((out / "Skin" / "iconServer.gif").string()), "iconServer.gif");
    check(arrivalIcon().writeGif((out / "Skin" / "DownloadedWubIcon.gif").string()), "DownloadedWubIcon.gif");

    DemoSounds::write(out);
    ArenaModels::write(out);
    ArenaParticles::write(out);
    ArenaMusic::write(out);
    ArenaSounds::write(out);

    writeOwnedDescriptors(out);

    // Sample packages of characters not yet in the collection.
    const fs::path packages = content / "packages";
    if (fs::exists(packages)) {
        std::vector<fs::path> sources;
        for (const auto& entry : fs::directory_iterator(packages)) {
            sources.push_back(entry.path());
        }
        // Sorted so that packages are built in the same order on each run. Each entry is passed on
        // as a package folder, so a loose file in packages/ would make the directory walk in
        // makeCharacterPackage throw.
        std::sort(sources.begin(), sources.end());
        for (const fs::path& source : sources) {
            makeCharacterPackage(designs, source, out / packageFolder);
        }
    }
}

} // namespace demo
