// Segment-hit queries, as the arena's shots ask them: 10,000 segments each tested against one of
// 200 bodies, half of them walled from a model, half answering with their outline. Ends with
// "ns per query: X".

#include <benchmark/benchmark.h>

#include "core/math/Angle.h"
#include "engine/CollisionBody.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <unistd.h>

namespace {

constexpr int bodyCount = 200;
constexpr int queryCount = 10000;
// 200 bodies at 20 to a row make 10 rows.
constexpr int gridWidth = 20;
constexpr double gridSpacing = 6.0;
constexpr int ringSides = 8;
constexpr double ringRadius = 1.2;
constexpr double queryReach = 3.0;
constexpr double queryLength = 4.0;
constexpr unsigned seed = 12345;

// A model like a ship's hull: two rings of a wall band joined by triangles.
void addRingModel(CollisionBody& body) {
    // The band spans heights 0.4 to 1.2, so the queries, all at height 0.8, run level with its
    // middle.
    const double heights[] = {0.4, 1.2};
    std::array<std::array<Vec3d, ringSides>, 2> ring {};
    for (int level = 0; level < 2; ++level) {
        for (int i = 0; i < ringSides; ++i) {
            // With 8 sides the corners are 45 degrees apart: i = 2 gives the point (0, height,
            // 1.2).
            const double a = 2 * M_PI * i / ringSides;
            ring[level][i] = Vec3d(ringRadius * std::cos(a), heights[level], ringRadius * std::sin(a));
        }
    }
    for (int i = 0; i < ringSides; ++i) {
        // The remainder joins the last corner back to the first, closing the ring. Eight sides of
        // two triangles give 16 triangles and 48 addEdge calls; an edge shared by two triangles is
        // passed once for each.
        const int j = (i + 1) % ringSides;
        const Vec3d triangles[2][3] = {{ring[0][i], ring[0][j], ring[1][i]},
                                       {ring[1][i], ring[0][j], ring[1][j]}};
        for (const auto& t : triangles) {
            body.addEdge(t[0], t[1], false);
            body.addEdge(t[1], t[2], false);
            body.addEdge(t[2], t[0], false);
        }
    }
}

struct Scene {
    Scene() {
        // The fixed seed gives the same bodies and queries each time the library calls the
        // benchmark to settle its iteration count. Adding or removing a draw shifts all later
        // ones.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        bodies.resize(bodyCount);
        for (int i = 0; i < bodyCount; ++i) {
            Matrix4d turn;
            turn.rotateY(Angle(2 * M_PI * unit(random)));
            // Body 45 falls in column 5 and row 2, at x = 30 and z = 12.
            const Vec3d position((i % gridWidth) * gridSpacing, 0, (i / gridWidth) * gridSpacing);
            CollisionBody& body = bodies[static_cast<std::size_t>(i)];
            body.place(Vec3d(-1.5, 0, -1.5), Vec3d(1.5, 2, 1.5), turn, position);
            // Even bodies swap the outline left by place for the ring's walls; the edges go in
            // between clearSegments and finishShape.
            if (i % 2 == 0) {
                body.clearSegments();
                addRingModel(body);
                body.finishShape();
            }
        }
        for (int q = 0; q < queryCount; ++q) {
            // The timed loop picks the body by the same remainder, so query 250 starts near body
            // 50 and is tested against body 50. Each body gets 50 queries.
            const Vec3d& centre = bodies[static_cast<std::size_t>(q % bodyCount)].position();
            // 2u - 1 maps a draw from 0..1 to -1..1: 0.75 becomes 0.5, an offset of 1.5 from the
            // centre.
            const Vec3d a = centre.add(
                Vec3d(queryReach * (2 * unit(random) - 1), 0.8, queryReach * (2 * unit(random) - 1)));
            const double heading = 2 * M_PI * unit(random);
            queries.push_back(
                {a, a.add(Vec3d(queryLength * std::cos(heading), 0, queryLength * std::sin(heading)))});
        }
    }
    std::vector<CollisionBody> bodies;
    std::vector<CollisionSegment> queries;
};

void BM_SegmentHit(benchmark::State& state) {
    Scene scene;
    int hits = 0;
    for (auto _ : state) {
        for (int q = 0; q < queryCount; ++q) {
            const CollisionSegment& s = scene.queries[static_cast<std::size_t>(q)];
            Vec3d first;
            Vec3d second;
            hits += scene.bodies[static_cast<std::size_t>(q % bodyCount)].segmentHit(s.a, s.b, first, second);
        }
    }
    // Using the total keeps the compiler from dropping the queries as unused work.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SegmentHit)->Unit(benchmark::kMicrosecond);

// The console table (coloured only on a terminal, so a piped last line stays plain) and the
// best time per iteration of the segment-hit run, in microseconds.
class QueryReporter : public benchmark::ConsoleReporter {
public:
    QueryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A negative best means no run yet. Aggregates such as the mean are not iteration runs
            // and are left out.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                (best < 0 || run.GetAdjustedRealTime() < best)) {
                best = run.GetAdjustedRealTime();
            }
        }
    }
    double best {-1};
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QueryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.best < 0) {
        std::printf("ns per query: unavailable\n");
        return 1;
    }
    // best is in microseconds, the unit the benchmark was registered with. An iteration of 500
    // microseconds is 500,000 ns over 10,000 queries, or 50.0 ns each.
    std::printf("ns per query: %.1f\n", reporter.best * 1000.0 / queryCount);
    return 0;
}
