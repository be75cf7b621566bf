// The arena's particle textures as the build writes them: eight 64 × 64 24-bit pictures that the
// game's texture loader takes, each a visible shape on black. Effects add their particles onto the
// scene, so any light on a picture's border would draw as the edge of a square around every
// particle.
#include "tools/content/ArenaParticles.h"

#include "engine/Dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using platform::gfx::Image;

const std::string particleDir = std::string(DEDU_DEMO_DIR) + "/" + ArenaParticles::folder + "/";

int brightest(const Image& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return std::max({p[0], p[1], p[2]});
}

TEST(DemoArenaParticles, TheBuildWritesEightShapesOnBlack) {
    for (int number = 0; number < ArenaParticles::textureCount; ++number) {
        const std::string name = "particle" + std::to_string(number) + ".bmp";
        SCOPED_TRACE(name);
        const auto dib = readDibFile(particleDir + name);
        ASSERT_TRUE(dib.has_value());
        EXPECT_EQ(dib->width(), ArenaParticles::textureSize);
        EXPECT_EQ(dib->height(), ArenaParticles::textureSize);
        EXPECT_EQ(dib->bitCount(), 24);
        const auto picture = dibToBitmap(*dib);
        ASSERT_TRUE(picture.has_value());

        const int last = picture->width() - 1;
        int border = 0;
        int peak = 0;
        for (int i = 0; i <= last; ++i) {
            border = std::max({border, brightest(*picture, i, 0), brightest(*picture, i, last),
                               brightest(*picture, 0, i), brightest(*picture, last, i)});
            for (int j = 0; j <= last; ++j) {
                peak = std::max(peak, brightest(*picture, i, j));
            }
        }
        EXPECT_EQ(border, 0) << "light on the border";
        EXPECT_GE(peak, 200) << "no bright shape";
    }
}

TEST(DemoArenaParticles, EveryTextureIsItsOwnShape) {
    for (int a = 0; a < ArenaParticles::textureCount; ++a) {
        for (int b = a + 1; b < ArenaParticles::textureCount; ++b) {
            EXPECT_NE(ArenaParticles::texture(a).pixels(), ArenaParticles::texture(b).pixels())
                << a << " " << b;
        }
    }
}

} // namespace
