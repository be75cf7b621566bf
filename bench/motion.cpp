// A thousand ship motions flown for ten simulated seconds as a game flies them: every frame each
// pose is brought up to date and each motion's timers run (the 0.1-s re-basing with force and
// friction), against the same tracks updated by a bare loop over plain arrays. The last line is
// "motion/bare ratio: X".

#include "BenchRatio.h"

#include "arena/game/VGGame.h"
#include "arena/level/LevelRecords.h"
#include "arena/parts/LevelGraphic.h"
#include "arena/world/Entity.h"
#include "arena/world/SpaceManager.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_mechanics/motion/AngularTrack.h"
#include "arena_mechanics/motion/KinematicTrack.h"
#include "arena_mechanics/motion/MMotion.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/events/MechanicsEvents.h"
#include "core/runtime/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int shipCount = 1000;
// A power of two, so adding it up is exact: ten seconds take 640 frames, with no drift in t.
constexpr double frame = 1.0 / 64.0;
constexpr double flight = 10.0;
// BM_BareFlight repeats 40.0, 1.0 and 0.8 as literals in its acceleration; change both together or
// the two sides fly different motions.
const MotionType shipType("MTP_DINAMIC", 40.0, 1.0, 0.8, 25.0);

// The inputs every ship flies with: forward, and a turn that differs from ship to ship.
double sideOf(int i) {
    // The whole-number part comes first: i = 0 to 4 give -1, -0.5, 0, 0.5 and 1, then the pattern
    // repeats.
    return (i % 5 - 2) * 0.5;
}

void BM_MotionFlight(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dedu-bench-motion";
    std::filesystem::create_directories(folder / "WUBNovaWar");
    theClock().setFixedStep(true, frame);
    theClock().reset(0);
    VGGame game(nullptr, (folder / "WUBNovaWar").string() + "/",
                withArenaPresentation(withArenaMechanics({})));
    // This hands out the address of a local object, so it is set back to null before the function
    // returns.
    VGGame::setCurrent(&game);
    const auto type = std::make_unique<MotionType>(shipType);
    // The world's list gets a bare pointer while type keeps ownership. type is destroyed before
    // game, so the list has to be emptied at the end.
    game.world()->motionTypes().push_back(type.get());
    // Text entities carry no parts of their own: each owns one motion made here.
    std::vector<std::unique_ptr<Entity>> owners;
    // Motions are made from references to an owner and to type, so both must outlive them; hence
    // the order of clearing at the end.
    std::vector<std::unique_ptr<MMotion>> motions;
    for (int i = 0; i < shipCount; ++i) {
        owners.push_back(std::make_unique<Entity>(
            "ship" + std::to_string(i), "TEXTENTITY", "", "MTP_DINAMIC", Entity::GraphicTypes {},
            game.world()->motionTypes(), Vec3d(), Vec3d(0, 0, 1), Vec3d(0, 1, 0), "", nullptr, 0.0f, "",
            false, 1, Entity::noWeapon, Entity::noDeployType, 0, false, 1));
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration flies new motions from time zero; clearing the old ones and building the
        // new ones stays outside the timing.
        motions.clear();
        theClock().reset(0);
        theClock().start();
        for (int i = 0; i < shipCount; ++i) {
            auto motion = std::make_unique<MMotion>(*type, *owners[static_cast<std::size_t>(i)]);
            // Forty ships to a row, 5 apart: ship 85 has column 5 and row 2 (whole-number
            // division), so x = -75 and z = -90.
            motion->setPose(0, Vec3d(i % 40 * 5.0 - 100, 0, i / 40 * 5.0 - 100), Vec3d(0, 0, 1),
                            Vec3d(0, 1, 0));
            motion->startAccelUpdates();
            UpdateForceEv force(sideOf(i), 1.0);
            motion->execEvent(force);
            motions.push_back(std::move(motion));
        }
        state.ResumeTiming();
        for (double t = 0; t < flight; t += frame) {
            theClock().update();
            const double now = theClock().time();
            for (const auto& motion : motions) {
                motion->updatePose(now);
            }
            // A second pass, so every pose is at this frame's time before the first timer runs.
            for (const auto& motion : motions) {
                motion->tick();
            }
        }
        benchmark::DoNotOptimize(motions.front()->position(0));
    }
    motions.clear();
    owners.clear();
    VGGame::setCurrent(nullptr);
    game.world()->motionTypes().clear();
    theClock().setFixedStep(false, 0);
}

// The same tracks and the same re-basing, with nothing around them.
struct BareShips {
    // Index i means the same ship in every array; the tracks hold the motion, the plain numbers
    // what was last evaluated from it.
    std::vector<KinematicTrack> x;
    std::vector<KinematicTrack> y;
    std::vector<KinematicTrack> z;
    std::vector<AngularTrack> heading;
    std::vector<double> vx;
    std::vector<double> vz;
    std::vector<double> lx;
    std::vector<double> lz;
    std::vector<double> px;
    std::vector<double> py;
    std::vector<double> pz;
};

void BM_BareFlight(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BareShips ships;
        for (int i = 0; i < shipCount; ++i) {
            ships.x.emplace_back(-MMotion::arenaBound, MMotion::arenaBound);
            ships.y.emplace_back(-MMotion::arenaBound, MMotion::arenaBound);
            ships.z.emplace_back(-MMotion::arenaBound, MMotion::arenaBound);
            ships.x.back().reset(0, i % 40 * 5.0 - 100, 0, 0);
            ships.z.back().reset(0, i / 40 * 5.0 - 100, 0, 0);
            AngularTrack heading;
            heading.setLimits(-2.5, 2.5, 0.5, 1.0);
            // A quarter turn: its cosine is about 0 and its sine about 1, which matches the
            // starting lx and lz below and the +z direction of the ships in BM_MotionFlight.
            heading.setHeading(0, 1.5707963705062866);
            ships.heading.push_back(heading);
        }
        ships.vx.assign(shipCount, 0);
        ships.vz.assign(shipCount, 0);
        ships.lx.assign(shipCount, 0);
        ships.lz.assign(shipCount, 1);
        ships.px.assign(shipCount, 0);
        ships.py.assign(shipCount, 0);
        ships.pz.assign(shipCount, 0);
        state.ResumeTiming();
        double nextUpdate = 0;
        for (double t = 0; t < flight; t += frame) {
            const double now = t + frame;
            for (std::size_t i = 0; i < shipCount; ++i) {
                // The x track's elapsed time serves all four tracks, because the block below
                // re-bases them together at one time.
                const double dt = ships.x[i].elapsed(now);
                ships.px[i] = ships.x[i].positionAt(dt);
                ships.py[i] = ships.y[i].positionAt(dt);
                ships.pz[i] = ships.z[i].positionAt(dt);
                ships.vx[i] = ships.x[i].velocityAt(dt);
                ships.vz[i] = ships.z[i].velocityAt(dt);
                const double h = ships.heading[i].headingAt(dt);
                ships.lx[i] = std::cos(h);
                ships.lz[i] = std::sin(h);
            }
            if (now >= nextUpdate) {
                // Starting from zero, the first frame re-bases at once. Adding the period, rather
                // than counting it from now, keeps the schedule from drifting: with 0.1 s, updates
                // fall on frames 1, 7 and 13.
                nextUpdate += MMotion::accelPeriod;
                for (std::size_t i = 0; i < shipCount; ++i) {
                    // Push along the heading less friction: with lx = 1 and vx = 10 this is (40 -
                    // 8) / 1 = 32, and it falls to zero at a speed of 50.
                    const double ax = (40.0 * ships.lx[i] - 0.8 * ships.vx[i]) / 1.0;
                    const double az = (40.0 * ships.lz[i] - 0.8 * ships.vz[i]) / 1.0;
                    ships.x[i].setAccel(now, ax);
                    ships.y[i].setAccel(now, 0);
                    ships.z[i].setAccel(now, az);
                    ships.heading[i].setTargetRate(now, -sideOf(static_cast<int>(i)));
                }
            }
        }
        benchmark::DoNotOptimize(ships.px.front());
    }
}

BENCHMARK(BM_MotionFlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFlight)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv, "BM_MotionFlight", "BM_BareFlight", "motion/bare");
}
