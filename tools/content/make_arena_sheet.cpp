// make_arena_sheet <installation folder> <png>: draws every arena model of the installation (one
// per GRAPHICTYPES row, then the ground of every ARENATYPES row) through GraphicObject on an
// off-screen device, from the front-left and above and from the side, one 160 × 160 cell each.

#include "tools/content/ArenaModels.h"
#include "tools/content/Canvas.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "engine/GraphicObject.h"
#include "engine/TextureManager.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::gfx;

namespace {

constexpr int cell = 160;
constexpr int columns = 8; // four models per row, two views each

struct Entry {
    std::string folder;
    std::string file;
};

// Turns row vectors about y by yaw, then about x by pitch.
Matrix turn(float yaw, float pitch) {
    Matrix y, x;
    y.m[0][0] = std::cos(yaw);
    y.m[0][2] = -std::sin(yaw);
    y.m[2][0] = std::sin(yaw);
    y.m[2][2] = std::cos(yaw);
    x.m[1][1] = std::cos(pitch);
    x.m[1][2] = std::sin(pitch);
    x.m[2][1] = -std::sin(pitch);
    x.m[2][2] = std::cos(pitch);
    return y * x;
}

bool drawCell(Device3D& device, const Entry& entry, bool side, Canvas& sheet, int x, int y) {
    TextureManager textures(entry.folder);
    GraphicObject model(entry.folder, entry.file, textures);
    if (model.load() != 0) {
        std::fprintf(stderr, "cannot load %s\n", model.path().c_str());
        return false;
    }
    Light key;
    key.direction = {0.6f, -0.8f, 0.5f};
    device.setLight(0, key);
    device.lightEnable(0, true);
    Vec3f low, high;
    model.getBoundingBox(low, high);
    const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    const float fov = 0.7853982f;
    const float distance = size * 0.75f / std::tan(fov / 2);
    // The model's centre to the origin, then turned: a three-quarter view of the nose from above,
    // or the left side.
    const Matrix centre =
        Matrix::translation(-(low.x + high.x) / 2, -(low.y + high.y) / 2, -(low.z + high.z) / 2);
    const Matrix world = centre * (side ? turn(-1.5708f, 0.1f) : turn(2.6f, -0.5f));
    device.setTransform(TransformState::Projection, Matrix::perspective(fov, 1, size * 0.05f, size * 4));
    device.setTransform(TransformState::View, Matrix::translation(0, 0, distance));
    device.clear(clearTarget | clearZBuffer, 0xFF203040u, 1.0f);
    model.renderAt(device, 0, world);
    const Image image = device.readPixels();
    for (int j = 0; j < cell; ++j) {
        for (int i = 0; i < cell; ++i) {
            sheet.set(x + i, y + j, image.argb(i, j) & 0xFFFFFF);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <installation folder> <png>\n", argv[0]);
        return 2;
    }
    const fs::path arena = fs::path(argv[1]) / ArenaModels::arenaFolder;
    std::vector<Entry> entries;
    DbTable types(db::GRAPHICTYPES::TABLE, argv[1]);
    types.selectWhere("", "");
    while (types.fetchNext()) {
        entries.push_back({(arena / types.getField(db::GRAPHICTYPES::DIRNAME)).string(),
                           types.getField(db::GRAPHICTYPES::XFILENAME)});
    }
    DbTable arenas(db::ARENATYPES::TABLE, argv[1]);
    arenas.selectWhere("", "");
    while (arenas.fetchNext()) {
        entries.push_back({arena.string(), arenas.getField(db::ARENATYPES::ArenaXFileName)});
    }

    auto device = Device3D::create(cell, cell);
    if (!device) {
        std::fprintf(stderr, "no 3D device: %s\n", Device3D::lastCreateError().c_str());
        return 1;
    }
    const int count = static_cast<int>(entries.size()) * 2;
    Canvas sheet(columns * cell, (count + columns - 1) / columns * cell, 0x303030);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const Entry& entry = entries[static_cast<std::size_t>(i / 2)];
        ok = drawCell(*device, entry, i % 2 == 1, sheet, i % columns * cell, i / columns * cell) && ok;
        if (i % 2 == 0) {
            std::printf("%2d: %s\n", i / 2 + 1, entry.file.c_str());
        }
    }
    if (!sheet.writePng(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return ok ? 0 : 1;
}
