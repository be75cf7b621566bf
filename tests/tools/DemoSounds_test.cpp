// The demo installation's own sounds as the build writes them: the splash music decodes to the
// length of its tune, and the press sound is a short, soft 16-bit PCM WAV.
#include "tools/content/DemoSounds.h"

#include "platform/audio/Mp3File.h"
#include "platform/audio/WaveFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string demoDir = std::string(DEDU_DEMO_DIR) + "/";

double seconds(const platform::audio::PcmData& pcm) {
    return double(pcm.frameCount()) / pcm.sampleRate;
}

int peak(const platform::audio::PcmData& pcm) {
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, &pcm.samples[i], 2);
        loudest = std::max(loudest, std::abs(int(s)));
    }
    return loudest;
}

std::uint32_t little(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) {
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

TEST(DemoSounds, SplashMusicDecodesToTheLengthOfItsShortTune) {
    const double tune = lengthInSeconds(DemoSounds::splashTune());
    EXPECT_GE(tune, 2.0);
    EXPECT_LE(tune, 3.0);
    const auto pcm = platform::audio::Mp3File::load(demoDir + DemoSounds::splashMusicFile);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->sampleRate, jingleSampleRate);
    // The encoder adds a few frames of delay and padding, no more.
    EXPECT_NEAR(seconds(*pcm), tune, 0.12);
    EXPECT_GT(peak(*pcm), 8000) << "audible";
}

TEST(DemoSounds, SplashMusicNeverClips) {
    const auto samples = DemoSounds::splashMusic();
    const auto loudest = std::max_element(samples.begin(), samples.end(), [](std::int16_t a, std::int16_t b) {
        return std::abs(a) < std::abs(b);
    });
    ASSERT_NE(loudest, samples.end());
    EXPECT_LT(std::abs(int(*loudest)), 32000);
}

TEST(DemoSounds, PressSoundIsAShortSoftPcmWav) {
    const std::string path = demoDir + DemoSounds::pressSoundFile;
    const std::string bytes = testsupport::readFile(path);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(little(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(little(bytes, 34, 2), 16u) << "bits per sample";

    const auto pcm = platform::audio::WaveFile::load(path);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_LE(seconds(*pcm), 0.15);
    // Heard, but well below full scale: it sounds on every press.
    EXPECT_GT(peak(*pcm), 2000);
    EXPECT_LT(peak(*pcm), 16384);
}

} // namespace
