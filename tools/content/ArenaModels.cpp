/*
 * Builds toy-like 3D models from simple solids and writes them as .x text. For each row of the
 * graphic types table, write() finds a Shape by keywords in the file name or, failing that, in the
 * id; partsOf() turns the shape into a list of coloured ModelParts, and modelText() makes the text
 * under a frame name taken from the id. The crater has no row: craterText() builds it and write()
 * saves it last. The shape functions share axes, colours and the floor height but keep no state,
 * so the same table gives the same models.
 */
#include "tools/content/ArenaModels.h"

#include "tools/content/ModelPart.h"
#include "tools/content/XModelText.h"

#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double pi = 3.14159265358979323846;
// The floor's y in model coordinates, in which 0 is the entities' own height.
constexpr double ground = ArenaModels::groundHeight;
// Standing models sink a little into the floor, so no gap shows under them.
constexpr double sink = 0.2;

using Profile = std::vector<ModelPart::ProfilePoint>;
using Parts = std::vector<ModelPart>;

// The toy box's colours.
constexpr Rgb red = 0xFF5A5A;
constexpr Rgb orange = 0xFF9F1C;
constexpr Rgb yellow = 0xFFD23F;
constexpr Rgb green = 0x4CD964;
constexpr Rgb sky = 0x3AA8FF;
constexpr Rgb violet = 0xA05CFF;
constexpr Rgb pink = 0xFF6FB5;
constexpr Rgb white = 0xFFFFFF;
constexpr Rgb glass = 0xBFF4FF;

// Axes to spin lathe() profiles about. A profile point is {distance from the axis, position along
// it}, so one spun about up stands upright and one spun about forward lies along z.
const Point3 up {0, 1, 0};
const Point3 forward {0, 0, 1};

Parts playerShip() {
    ModelPart hull("Hull", sky, 0.35, 0.3);
    // An ellipsoid is given by its centre and three half axes: this hull reaches from z -1.5 to
    // 1.5, and the nose, ending at 1.42 + 0.16 = 1.58, just sticks out of it.
    hull.ellipsoid({0, 0, 0}, {0.75, 0, 0}, {0, 0.35, 0}, {0, 0, 1.5});
    ModelPart cockpit("Cockpit", glass, 0.5, 0.8);
    cockpit.ellipsoid({0, 0.28, 0.25}, {0.4, 0, 0}, {0, 0.3, 0}, {0, 0, 0.55});
    ModelPart wings("Wings", yellow);
    for (const double side : {-1.0, 1.0}) {
        wings.ellipsoid({side * 0.85, -0.05, -0.4}, {0.5, 0, 0}, {0, 0.1, 0}, {0, 0, 0.5});
    }
    wings.cone({0, 0.2, -0.9}, {0, 0.85, -1.3}, 0.22);
    ModelPart nose("Nose", red, 0.5);
    nose.sphere({0, 0, 1.42}, 0.16);
    ModelPart engines("Engines", orange, 0.9);
    for (const double side : {-1.0, 1.0}) {
        engines.sphere({side * 0.35, 0, -1.32}, 0.2);
    }
    return {hull, cockpit, wings, nose, engines};
}

Parts hoverShip() {
    ModelPart saucer("Saucer", violet, 0.35, 0.3);
    // The profile starts on the axis at the top, goes out to the rim and returns to the axis
    // underneath, which closes the saucer.
    saucer.lathe({0, 0, 0}, up, {{0, 0.25}, {0.9, 0.16}, {1.3, 0}, {0.9, -0.2}, {0, -0.25}});
    ModelPart dome("Dome", pink, 0.45, 0.7);
    dome.ellipsoid({0, 0.22, -0.1}, {0.5, 0, 0}, {0, 0.4, 0}, {0, 0, 0.55});
    ModelPart nose("Nose", orange, 0.5);
    nose.cone({0, 0, 0.95}, {0, 0, 1.6}, 0.3);
    ModelPart lights("Lights", yellow, 1.0);
    for (const double side : {-1.0, 1.0}) {
        lights.sphere({side * 0.4, 0.04, 1.08}, 0.14);
    }
    ModelPart fins("Fins", orange);
    for (const double side : {-1.0, 1.0}) {
        fins.cone({side * 0.5, 0.1, -0.9}, {side * 0.75, 0.55, -1.3}, 0.18);
    }
    return {saucer, dome, nose, lights, fins};
}

Parts missile() {
    ModelPart body("Body", white, 0.45, 0.4);
    // The body is left open at z 0.45, where the nose has the same radius of 0.12 and closes the
    // joint with its own flat back. Move both together, or a hole shows.
    body.lathe({0, 0, 0}, forward, {{0.12, 0.45}, {0.12, -0.5}, {0, -0.5}}, 16);
    ModelPart nose("Nose", red, 0.5);
    nose.lathe({0, 0, 0}, forward, {{0, 0.75}, {0.08, 0.62}, {0.12, 0.45}, {0, 0.45}}, 16);
    ModelPart fins("Fins", yellow);
    // Two thin boxes crossing on the axis give four fins.
    fins.box({-0.32, -0.02, -0.5}, {0.32, 0.02, -0.25});
    fins.box({-0.02, -0.32, -0.5}, {0.02, 0.32, -0.25});
    ModelPart flame("Flame", orange, 1.0);
    flame.cone({0, 0, -0.5}, {0, 0, -0.85}, 0.1, 12);
    return {body, nose, fins, flame};
}

Parts ammo() {
    ModelPart core("Core", white, 1.0);
    core.sphere({0, 0, 0}, 0.16);
    ModelPart shell("Shell", 0xB6FF3B, 0.8);
    shell.ellipsoid({0, 0, 0}, {0.24, 0, 0}, {0, 0.24, 0}, {0, 0, 0.42}, 16, 10);
    return {shell, core};
}

Parts mine() {
    ModelPart ball("Ball", pink, 0.4, 0.3);
    ball.sphere({0, 0, 0}, 0.55);
    ModelPart nubs("Nubs", yellow, 0.5);
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * pi * k / 8;
        const double tilt = k % 2 ? 0.45 : -0.45;
        // Odd nubs sit above the middle and even ones below. For k = 0 the centre is (0.55, -0.25,
        // 0), about 0.6 from the middle, so each nub is partly sunk in the ball of radius 0.55 and
        // does not float.
        nubs.ellipsoid(Point3 {std::cos(a), tilt, std::sin(a)} * 0.55, {0.14, 0, 0}, {0, 0.14, 0},
                       {0, 0, 0.14}, 10, 6);
    }
    ModelPart light("Light", red, 1.0);
    light.sphere({0, 0.6, 0}, 0.13);
    return {ball, nubs, light};
}

// A present waiting to be picked up: a box with a ribbon and a bow.
Parts weaponDisplay() {
    ModelPart present("Present", orange, 0.4);
    present.box({-0.6, -0.6, -0.6}, {0.6, 0.6, 0.6});
    ModelPart ribbon("Ribbon", 0x2EC4B6, 0.45);
    // The ribbon stands 0.02 proud of the box. Faces in the same plane would flicker against each
    // other when drawn.
    ribbon.box({-0.62, -0.62, -0.14}, {0.62, 0.62, 0.14});
    ribbon.box({-0.14, -0.62, -0.62}, {0.14, 0.62, 0.62});
    for (const double side : {-1.0, 1.0}) {
        ribbon.ellipsoid({side * 0.25, 0.72, 0}, {0.25, 0, 0}, {0, 0.14, 0}, {0, 0, 0.12}, 12, 8);
    }
    return {present, ribbon};
}

Parts bonusBubble() {
    ModelPart bubble("Bubble", 0x9FE8FF, 0.5, 0.8);
    bubble.sphere({0, 0, 0}, 1.0);
    ModelPart shine("Shine", white, 1.0);
    // The centre lies at 0.93 of the bubble's radius, so the patch breaks through the surface
    // instead of hiding inside.
    shine.ellipsoid(unit({-0.5, 0.6, -0.6}) * 0.93, {0.2, 0, 0}, {0, 0.14, 0}, {0, 0, 0.12}, 12, 8);
    ModelPart ring("Ring", yellow, 0.6);
    std::vector<Point3> path;
    // k = 40 repeats the starting point, which closes the ring. The path is nowhere nearer the
    // centre than 1.25, so it clears the bubble even with the tube's 0.07.
    for (int k = 0; k <= 40; ++k) {
        const double a = 2 * pi * k / 40;
        path.push_back({1.25 * std::cos(a), 0.25 * std::sin(a), 1.25 * std::sin(a)});
    }
    ring.tube(path, 0.07, 8);
    return {bubble, shine, ring};
}

Parts podBase(Rgb colour) {
    ModelPart base("Base", colour, 0.4, 0.2);
    base.lathe({0, 0, 0}, up, {{0, 0.6}, {1.5, 0.6}, {1.6, 0.5}, {1.6, 0.0}, {1.9, -0.2}, {0, -0.2}});
    ModelPart band("Band", white, 0.6);
    // A bare strip without thickness, 0.02 outside the base's wall at 1.6 so that the two do not
    // share a surface.
    band.lathe({0, 0, 0}, up, {{1.62, 0.35}, {1.62, 0.15}}, 32);
    return {base, band};
}

Parts podCap() {
    Profile dome;
    // A quarter circle in nine points from the top (0, 2.1) down to the edge (1.5, 0.6). That edge
    // matches the flat top of podBase(), radius 1.5 at height 0.6, so the cap fits the base;
    // change the two together.
    for (int k = 0; k <= 8; ++k) {
        const double a = pi / 2 * k / 8;
        dome.push_back({1.5 * std::sin(a), 0.6 + 1.5 * std::cos(a)});
    }
    dome.push_back({0, 0.6});
    ModelPart cap("Cap", glass, 0.5, 0.8);
    cap.lathe({0, 0, 0}, up, dome);
    ModelPart knob("Knob", yellow, 0.6);
    knob.sphere({0, 2.2, 0}, 0.2);
    return {cap, knob};
}

// A low stepped platform whose top is level with the entities' height.
Profile podiumProfile() {
    return {{0, 0},      {2.4, 0},    {2.5, -0.1},          {2.5, -0.5},
            {3.2, -0.6}, {3.3, -0.7}, {3.3, ground - sink}, {0, ground - sink}};
}

Parts podium() {
    ModelPart platform("Platform", 0x5AC8FA, 0.4, 0.2);
    platform.lathe({0, 0, 0}, up, podiumProfile(), 40);
    ModelPart ring("Ring", yellow, 0.6);
    std::vector<Point3> path;
    for (int k = 0; k <= 48; ++k) {
        const double a = 2 * pi * k / 48;
        // The path runs at the height of the platform's top, so the tube of radius 0.09 is nearly
        // half sunk and only a low ridge shows.
        path.push_back({1.9 * std::cos(a), 0.02, 1.9 * std::sin(a)});
    }
    ring.tube(path, 0.09, 8);
    return {platform, ring};
}

Parts enemyPodium() {
    ModelPart platform("Platform", 0xFF7043, 0.4, 0.2);
    platform.lathe({0, 0, 0}, up, podiumProfile(), 40);
    ModelPart spikes("Spikes", violet, 0.45);
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * pi * k / 8;
        // The step slopes from -0.5 to -0.6 and is at about -0.56 here, so a foot at -0.6 starts
        // just below it and leaves no gap.
        const Point3 foot {2.9 * std::cos(a), -0.6, 2.9 * std::sin(a)};
        spikes.cone(foot, foot + Point3 {0, 0.9, 0}, 0.25, 10);
    }
    return {platform, spikes};
}

// Two crossed rainbow arches on cloud feet, wide enough for a ship to pass: the gate stands at
// a place without a facing, so it looks like a gate from every side.
Parts gate() {
    const Rgb bands[] = {violet, sky, green, yellow, orange, red};
    Parts parts;
    for (int b = 0; b < 6; ++b) {
        // The radii run from 5.0 for violet to 7.5 for red. They are 0.5 apart while each tube is
        // 0.54 thick, so neighbouring bands overlap slightly and no light shows between them.
        const double r = 5.0 + 0.5 * b;
        std::vector<Point3> arch {{r, ground - sink, 0}, {r, 2.0, 0}};
        // Leaves out k = 0 and k = 24, since the ends of the half circle are the tops of the
        // straight legs, added by hand at (r, 2.0) and (-r, 2.0).
        for (int k = 1; k < 24; ++k) {
            const double a = pi * k / 24;
            arch.push_back({r * std::cos(a), 2.0 + r * std::sin(a), 0});
        }
        arch.push_back({-r, 2.0, 0});
        arch.push_back({-r, ground - sink, 0});
        ModelPart band("Band" + std::to_string(b + 1), bands[b], 0.55);
        band.tube(arch, 0.27, 10);
        // Swings the arch from the x axis to the z axis in place, which is fine because each band
        // builds its own. Both tubes go into one part, so a band stays a single part with one
        // colour.
        for (Point3& p : arch) {
            p = {0, p.y, p.x};
        }
        band.tube(arch, 0.27, 10);
        parts.push_back(band);
    }
    ModelPart clouds("Clouds", white, 0.6);
    for (const double side : {-1.0, 1.0}) {
        // 6.25 is midway between the inner and outer radii, 5.0 and 7.5; the half length of 1.9
        // covers the feet of all six bands.
        clouds.ellipsoid({side * 6.25, ground + 0.2, 0}, {1.9, 0, 0}, {0, 1.0, 0}, {0, 0, 1.3});
        clouds.ellipsoid({0, ground + 0.2, side * 6.25}, {1.3, 0, 0}, {0, 1.0, 0}, {0, 0, 1.9});
    }
    parts.push_back(clouds);
    return parts;
}

// A lumpy boulder with a pebble beside it; the lumps are fixed waves, not chance.
Parts rock() {
    ModelPart boulder("Boulder", 0xC68B59, 0.35);
    // The centre is 1.9 above the floor and the half height is 2.2, so before roughening the
    // boulder reaches 0.3 into the floor and does not seem to hover.
    const Point3 centre {0, ground + 1.9, 0};
    boulder.ellipsoid(centre, {3.0, 0, 0}, {0, 2.2, 0}, {0, 0, 2.6}, 24, 16);
    boulder.roughen(0, centre, [](Point3 d) {
        // Depends only on d, so the rock is the same at each run; three waves of at most 1 keep
        // the result within 0.66 either way.
        return 0.22 * (std::sin(5 * d.x + 1.3) + std::sin(4 * d.y + 0.7) + std::sin(6 * d.z + 2.1));
    });
    ModelPart pebble("Pebble", 0xE0A96D, 0.35);
    const Point3 pebbleCentre {2.9, ground + 0.5, 1.6};
    pebble.ellipsoid(pebbleCentre, {0.9, 0, 0}, {0, 0.75, 0}, {0, 0, 0.8}, 16, 10);
    pebble.roughen(0, pebbleCentre, [](Point3 d) { return 0.12 * std::sin(7 * d.x + 3 * d.z); });
    return {boulder, pebble};
}

Parts plain() {
    ModelPart block("Block", yellow, 0.45);
    block.box({-1, -1, -1}, {1, 1, 1});
    ModelPart ball("Ball", red, 0.5);
    ball.sphere({0, 1.4, 0}, 0.45);
    return {block, ball};
}

Parts partsOf(ArenaModels::Shape shape) {
    using S = ArenaModels::Shape;
    switch (shape) {
    case S::PlayerShip:
        return playerShip();
    case S::HoverShip:
        return hoverShip();
    case S::Missile:
        return missile();
    case S::Ammo:
        return ammo();
    case S::Mine:
        return mine();
    case S::WeaponDisplay:
        return weaponDisplay();
    case S::BonusBubble:
        return bonusBubble();
    case S::PodBase:
        return podBase(green);
    case S::PodBaseEnemy:
        return podBase(red);
    case S::PodCap:
        return podCap();
    case S::Podium:
        return podium();
    case S::EnemyPodium:
        return enemyPodium();
    case S::Gate:
        return gate();
    case S::Rock:
        return rock();
    // Leaves the switch for the same return that a value outside the enum would reach. Without a
    // default label, compilers that check enum switches can point out a new Shape that has no
    // case.
    case S::Plain:
        break;
    }
    return plain();
}

// .x names are identifiers: anything else in a graphic type id becomes an underscore.
std::string frameName(const std::string& id) {
    // The fallback for an empty id also makes sure that front() below has a character to read. An
    // id "3d-ship" becomes "M3d_ship", since an identifier may not start with a digit.
    std::string name = id.empty() ? "Model" : id;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return std::isdigit(static_cast<unsigned char>(name.front())) ? "M" + name : name;
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the line ends as the text has them on each platform. A file that did not
    // open leaves the stream failed as well, so the check after the write catches that too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

fs::path tablePath(std::string text) {
    // Outside Windows a backslash is an ordinary character in a name: "Ships\Player.x" would then
    // be one file name, and stem() would return "Ships\Player" instead of "Player".
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

ArenaModels::Shape ArenaModels::shapeOf(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Longer names first where one holds another ("podbaseenemy" holds "podbase").
    static const std::pair<const char*, Shape> keywords[] = {
        {"player", Shape::PlayerShip},
        {"hover", Shape::HoverShip},
        {"enemyship", Shape::HoverShip},
        {"missile", Shape::Missile},
        {"ammo", Shape::Ammo},
        {"mine", Shape::Mine},
        {"display", Shape::WeaponDisplay},
        {"bubble", Shape::BonusBubble},
        {"bonus", Shape::BonusBubble},
        {"podbaseenemy", Shape::PodBaseEnemy},
        {"enemybase", Shape::PodBaseEnemy},
        {"podbase", Shape::PodBase},
        {"podcap", Shape::PodCap},
        {"enemypodium", Shape::EnemyPodium},
        {"podium", Shape::Podium},
        {"gate", Shape::Gate},
        {"rock", Shape::Rock},
        {"stone", Shape::Rock},
    };
    // The first keyword in the table wins, wherever it stands in the name: "EnemyPodium" holds
    // both "enemypodium" and "podium" and gets the former, while "PlayerMissile" becomes a
    // PlayerShip. A new keyword's place in the table therefore matters.
    for (const auto& [keyword, shape] : keywords) {
        if (lower.find(keyword) != std::string::npos) {
            return shape;
        }
    }
    return Shape::Plain;
}

std::string ArenaModels::modelText(Shape shape, const std::string& rootName) {
    return xModelText(frameName(rootName), partsOf(shape));
}

std::string ArenaModels::craterText() {
    constexpr int slices = 96;
    // Rings of colour across the floor, from the centre out, then the rim.
    const std::pair<double, Rgb> rings[] = {
        {25, 0xFFE066}, {80, 0xFFC48C}, {130, 0xFFD6A5}, {floorRadius, 0xFFC48C}};
    Parts parts;
    double inner = 0;
    for (std::size_t k = 0; k < std::size(rings); ++k) {
        ModelPart ring("Floor" + std::to_string(k + 1), rings[k].second, 0.45);
        // Each ring starts where the one before ended, so the floor has no gaps or overlaps: 0 to
        // 25, 25 to 80, 80 to 130, 130 to floorRadius. The radii must keep growing in the table.
        ring.lathe({0, 0, 0}, up, {{inner, ground}, {rings[k].first, ground}}, slices);
        parts.push_back(ring);
        inner = rings[k].first;
    }
    ModelPart rim("Rim", 0xB39DDB, 0.4);
    // Starts on the floor's outer edge with the same number of slices, so the corners of floor and
    // rim meet. The profile runs outwards only while floorRadius is below 195 and rimOuterRadius
    // above 218.
    rim.lathe({0, 0, 0}, up,
              {{floorRadius, ground}, {195, 1.0}, {205, 4.0}, {212, 4.5}, {218, 2.0}, {rimOuterRadius, -8.0}},
              slices);
    parts.push_back(rim);
    return xModelText("Crater", parts);
}

void ArenaModels::write(const fs::path& installation) {
    const fs::path arena = installation / arenaFolder;
    DbTable types(db::GRAPHICTYPES::TABLE, installation.string());
    types.selectWhere("", "");
    while (types.fetchNext()) {
        const std::string id = types.getField(db::GRAPHICTYPES::ID);
        const fs::path file = tablePath(types.getField(db::GRAPHICTYPES::XFILENAME));
        Shape shape = shapeOf(file.stem().string());
        // Plain also stands for "no keyword found", so the id gets a second try; if it says
        // nothing either, the model is the block with the ball.
        if (shape == Shape::Plain) {
            shape = shapeOf(id);
        }
        // Rows that name the same folder and file overwrite each other, and the last one read
        // decides the shape and the frame name.
        writeText(arena / tablePath(types.getField(db::GRAPHICTYPES::DIRNAME)) / file, modelText(shape, id));
    }
    // Outside the loop, so the crater is written even when the table has no rows.
    writeText(arena / craterFile, craterText());
}
