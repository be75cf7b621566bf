// The effect file reader: its comment, "=" and last-line rules on small files, and the demo
// installation's 28 effect files.

#include "arena_presentation/particles/ParticleEffectDefinition.h"
#include "arena_presentation/particles/ParticleEffectFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// One small effect file and what must be read from it. An expected 0 or empty texture means that
// the line was passed over, since an untouched definition holds just that.
struct ReaderCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
    int maxParticles;
    float addFreq;
    const char* texture;
};

// Empty because each case makes its own folder and file; the class only carries the parameter.
class EffectReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(EffectReader, ReadsTheFileAsTheGameDoes) {
    const ReaderCase& c = GetParam();
    const testsupport::TempDir folder;
    testsupport::writeFile(folder.path() / "effect.txt", c.text);
    const ParticleEffectDefinition d = readParticleEffect(folder.file("effect.txt"));
    EXPECT_TRUE(d.loaded);
    EXPECT_EQ(d.MAX_PARTICLES, c.maxParticles);
    EXPECT_FLOAT_EQ(d.ADD_FREQ, c.addFreq);
    EXPECT_EQ(d.TEXTURE, c.texture);
    // Nothing else is touched by these files.
    EXPECT_EQ(d.SYSTEM_LIFE, 0);
    EXPECT_EQ(d.POS_VEL_MIN.x, 0);
}

// The "=" is optional, but a key runs to the next white space. "ADD_FREQ =0.5 steps" therefore
// gives 0.5, while "MAX_PARTICLES=12" is read as one unknown key and leaves 0. A last line without
// a line break is dropped, which is why ADD_FREQ stays 0 in the second case.
INSTANTIATE_TEST_SUITE_P(
    Files, EffectReader,
    ::testing::Values(
        ReaderCase {"CapacityCappedAt256", "MAX_PARTICLES 300\n", 256, 0, ""},
        ReaderCase {"LastLineWithoutBreakIgnored", "MAX_PARTICLES = 20\nADD_FREQ = 2.5", 20, 0, ""},
        ReaderCase {"KeysAreCaseSensitive", "add_freq = 1\nMax_Particles = 9\n", 0, 0, ""},
        ReaderCase {"CommentsSkipped", "; ADD_FREQ = 3\n/ADD_FREQ 4\n//x\nADD_FREQ 1.5\n", 0, 1.5f, ""},
        ReaderCase {"TheKeyEndsAtWhiteSpaceAndTrailingTextIsIgnored",
                    "ADD_FREQ =0.5 steps\r\nMAX_PARTICLES=12\r\n", 0, 0.5f, ""},
        ReaderCase {"UnknownKeysAndBadNumbersChangeNothing", "COLOUR = 1\nMAX_PARTICLES = many\n", 0, 0, ""}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// A flag turns any number but zero into true, so 7 reads as true, whereas LINE_SPRITE_ON keeps its
// number 2. A texture name of 120 characters is cut to its first 95.
TEST(EffectReaderFile, VectorsFlagsLongNamesAndAMissingFile) {
    const testsupport::TempDir folder;
    testsupport::writeFile(
        folder.path() / "effect.txt",
        "POS_VEL_MIN = 1 -2.5 3\nGROUND_REBOUND_ON = 7\nUSE_LIGHT = 0\nLINE_SPRITE_ON 2\nTEXTURE = " +
            std::string(120, 'x') + "\n");
    const ParticleEffectDefinition d = readParticleEffect(folder.file("effect.txt"));
    EXPECT_EQ(d.POS_VEL_MIN.x, 1);
    EXPECT_EQ(d.POS_VEL_MIN.y, -2.5);
    EXPECT_EQ(d.POS_VEL_MIN.z, 3);
    EXPECT_TRUE(d.GROUND_REBOUND_ON);
    EXPECT_FALSE(d.USE_LIGHT);
    EXPECT_EQ(d.LINE_SPRITE_ON, 2);
    EXPECT_EQ(d.TEXTURE, std::string(95, 'x'));
    // A missing file is reported through the loaded flag alone, so a caller has to look at it
    // before using the values.
    EXPECT_FALSE(readParticleEffect(folder.file("none.txt")).loaded);
}

// The installation's effects: every id has its file, each names one of the eight textures, and
// each would show something (particles that live, with a size and a colour).
TEST(DemoParticleEffects, EveryEffectLoadsAndCanBeSeen) {
    const std::string folder = std::string(DEDU_DEMO_DIR) + "/WUBNovaWar/FX/Particle/";
    // The names run from particle0.bmp to particle7.bmp and are compared exactly, so a difference
    // in case counts as an unknown texture.
    std::set<std::string> textures;
    for (int i = 0; i < 8; ++i) {
        textures.insert("particle" + std::to_string(i) + ".bmp");
    }
    for (int id = 0; id < particleEffectCount; ++id) {
        const std::string file(particleEffectFiles[static_cast<std::size_t>(id)]);
        SCOPED_TRACE(file);
        const ParticleEffectDefinition d = readParticleEffect(folder + file);
        // An effect that did not load ends the whole test, as its other values would mean nothing.
        // The checks after it let the loop go on, and the trace names the file at fault.
        ASSERT_TRUE(d.loaded);
        EXPECT_EQ(textures.count(d.TEXTURE), 1U) << d.TEXTURE;
        EXPECT_GT(d.MAX_PARTICLES, 0);
        EXPECT_GT(d.PARTICLE_LIFE, 0);
        // One positive end of the size range is enough, in whichever order the file gives the two.
        EXPECT_GT(std::max(d.SIZ_POS_MIN, d.SIZ_POS_MAX), 0);
        // The colour speeds count too: an effect may start black and brighten as its particles
        // age.
        EXPECT_GT(std::max({d.COL_POS_MAX.x, d.COL_POS_MAX.y, d.COL_POS_MAX.z, d.COL_VEL_MAX.x,
                            d.COL_VEL_MAX.y, d.COL_VEL_MAX.z}),
                  0)
            << "never lit";
        // Particles come either at once at the start or over time. The second way needs a rate and
        // a system life other than zero; a negative life such as -1 passes as well.
        EXPECT_TRUE(d.INITIAL_PARTICLES > 0 || (d.SYSTEM_LIFE != 0 && d.ADD_FREQ > 0)) << "emits nothing";
    }
}

} // namespace
