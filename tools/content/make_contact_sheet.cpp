// make_contact_sheet <installation folder> <png>: draws every character model of the
// installation (its types, the "MissingWub" look and the types inside the sample packages)
// through GraphicObject on an off-screen device, in its rest pose and a moment into its
// animation, lit as the attribute file's `Light` section says, one 128 × 128 cell each.

#include "tools/content/Canvas.h"
#include "tools/content/DemoInstallation.h"

#include "core/archive/ZipArchive.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"
#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::gfx;

namespace {

// Also the size of the off-screen device, so one rendered image fills exactly one cell.
constexpr int cell = 128;
constexpr int columns = 8; // four characters per row, two poses each
constexpr float animationMoment = 12.0f;

// The attribute file is named relative to the folder, which also serves as the base for the model
// and its textures.
struct Entry {
    fs::path folder;
    std::string attributeFile;
};

Vec3f vec(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// One pose of the model into the canvas at (x, y).
bool drawCell(Device3D& device, const Entry& entry, bool animated, Canvas& sheet, int x, int y) {
    const IniFile attributes((entry.folder / entry.attributeFile).string());
    TextureManager textures(entry.folder.string());
    GraphicObject model(entry.folder.string(), attributes.readString("WubData", "XFileName", ""), textures);
    // A failed load leaves this cell in the sheet's background colour and is reported through the
    // return value; the caller carries on with the other cells.
    if (model.load() != 0) {
        std::fprintf(stderr, "cannot load the model of %s\n", entry.folder.string().c_str());
        return false;
    }
    textures.restoreAll(&device);
    // sscanf leaves alone what it cannot read, so a missing colour gives white and "10 20" gives
    // 10, 20, 255.
    int r = 255, g = 255, b = 255;
    std::sscanf(attributes.readString("WubData", "BackgroundColor", "").c_str(), "%d %d %d", &r, &g, &b);
    const Vec3d lightDirections[] = {attributes.readVector("Light", "light1", {1.0, -0.01, 1.0}),
                                     attributes.readVector("Light", "light2", {-1.0, -0.01, -1.0})};
    const Vec3d lightColours[] = {attributes.readVector("Light", "light1Intese", {0, 0, 0}),
                                  attributes.readVector("Light", "light2Intese", {0, 0, 0})};
    for (int i = 0; i < 2; ++i) {
        Light light;
        light.direction = vec(lightDirections[i]);
        // Black, which is also the default for a missing key, means no colour was given: the light
        // then keeps the colour that Light starts with.
        if (lightColours[i].x != 0 || lightColours[i].y != 0 || lightColours[i].z != 0) {
            const Vec3f c = vec(lightColours[i]);
            light.color = {c.x, c.y, c.z, 0};
        }
        // The device is shared by all cells, so both lights are set each time and replace those of
        // the previous character.
        device.setLight(i, light);
        device.lightEnable(i, true);
    }

    // Frame the rest pose's bounding box.
    Vec3f low, high;
    // Measured before the animation starts, so both cells of a character have the same scale and
    // position and differ only in the pose.
    model.getBoundingBox(low, high);
    // A model without an animation set shows its rest pose in both cells.
    if (animated && model.animationSet() != nullptr) {
        model.startAnimation(0);
        model.advanceAnimation(animationMoment);
    }

    const float cx = (low.x + high.x) / 2;
    const float cy = (low.y + high.y) / 2;
    const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    const float fov = 0.7853982f;
    // At distance d the 45 degree view reaches d * tan(fov / 2) above and below the centre. The
    // first term lets it reach 0.62 of the largest side, where 0.5 would just fit; the second
    // moves the model back by half its depth, so that this holds at its front face if the depth is
    // centred on zero. A cube of side 2 gives about 2.99 + 1 = 3.99.
    const float distance = size * 0.62f / std::tan(fov / 2) + (high.z - low.z) / 2;
    device.setTransform(TransformState::Projection, Matrix::perspective(fov, 1, 0.5f, 100.0f));
    device.setTransform(TransformState::View, Matrix::translation(-cx, -cy, distance));
    device.setTransform(TransformState::World, Matrix::identity());
    device.clear(clearTarget | clearZBuffer,
                 0xFF000000u | (static_cast<Argb>(r) << 16) | (static_cast<Argb>(g) << 8) |
                     static_cast<Argb>(b),
                 1.0f);
    model.render(device, 0);
    const Image image = device.readPixels();
    for (int j = 0; j < cell; ++j) {
        // The mask drops the alpha byte, leaving the 0xRRGGBB value for the canvas.
        for (int i = 0; i < cell; ++i) {
            sheet.set(x + i, y + j, image.argb(i, j) & 0xFFFFFF);
        }
    }
    return true;
}

// The character packages, unscrambled and unpacked into a scratch folder.
std::vector<Entry> packagedTypes(const fs::path& installation, const fs::path& scratch) {
    std::vector<Entry> entries;
    const fs::path packages = installation / demo::packageFolder;
    // Iterating over a folder that does not exist would throw; an installation without packages
    // simply adds no entries.
    if (!fs::exists(packages)) {
        return entries;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(packages)) {
        if (entry.path().extension() == ".wbp") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the packages in the same order on the sheet
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& package : files) {
        // Each package gets a folder of its own, so equally named files from two packages cannot
        // overwrite each other.
        const fs::path folder = scratch / package.stem();
        fs::create_directories(folder);
        const fs::path plain = scratch / (package.stem().string() + ".zip");
        EncryptorDecryptor(package.string(), plain.string()).decrypt();
        unzFile archive = unzOpen64(plain.string().c_str());
        // A package that does not open as a zip archive after decryption is skipped, and the rest
        // still appear.
        if (archive == nullptr) {
            continue;
        }
        extractAll(archive, folder.string(), false);
        unzClose(archive);
        // One entry for each .WUB file at the top level of the package; the extension must be in
        // capitals.
        for (const auto& file : fs::directory_iterator(folder)) {
            if (file.path().extension() == ".WUB") {
                entries.push_back(
                    {folder, IniFile(file.path().string()).readString("WUBTYPES", "ATTRFNAME", "")});
            }
        }
    }
    return entries;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <installation folder> <png>\n", argv[0]);
        return 2;
    }
    const fs::path installation = argv[1];
    std::vector<Entry> entries;
    DbTable types(db::WUBTYPES::TABLE, installation.string());
    types.selectWhere("", "");
    while (types.fetchNext()) {
        entries.push_back(
            {installation / types.getField(db::WUBTYPES::DIRNAME), types.getField(db::WUBTYPES::ATTRFNAME)});
    }
    entries.push_back({installation / "MissingWub", "MissingWub.TYP"});
    // The process id keeps the scratch folders of two simultaneous runs apart.
    const fs::path scratch = fs::temp_directory_path() / ("dedu_contact_sheet_" + std::to_string(::getpid()));
    for (const Entry& e : packagedTypes(installation, scratch)) {
        entries.push_back(e);
    }

    auto device = Device3D::create(cell, cell);
    if (!device) {
        std::fprintf(stderr, "no 3D device: %s\n", Device3D::lastCreateError().c_str());
        return 1;
    }
    const int count = static_cast<int>(entries.size()) * 2;
    // The row count is rounded up: 5 characters make 10 cells, and (10 + 7) / 8 gives 2 rows.
    Canvas sheet(columns * cell, (count + columns - 1) / columns * cell, 0x303030);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const Entry& entry = entries[static_cast<std::size_t>(i / 2)];
        // Even cells show the rest pose, odd ones the animation: i = 9 is the fifth entry,
        // animated, at x = 128, y = 128. drawCell stands before "&& ok" so that an earlier failure
        // does not stop later cells from being drawn.
        ok = drawCell(*device, entry, i % 2 == 1, sheet, i % columns * cell, i / columns * cell) && ok;
        if (i % 2 == 0) {
            std::printf("%2d: %s\n", i / 2 + 1, entry.folder.filename().string().c_str());
        }
    }
    // Only now, because drawCell reads the unpacked packages from this folder.
    fs::remove_all(scratch);
    if (!sheet.writePng(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    // The sheet is written even if some models failed; the exit code still tells.
    return ok ? 0 : 1;
}
