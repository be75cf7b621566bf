// The arena game's effect sounds as the build writes them: the game's settings name a short,
// audible PCM WAV file and a volume for each of its nineteen effects, the files start and end
// quietly, and the shot alone is a tone of 880 Hz, which a recording of the game can pick out.
#include "tools/content/ArenaMusic.h"
#include "tools/content/ArenaSounds.h"

#include "core/settings/IniFile.h"
#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path gameDir = fs::path(DEDU_DEMO_DIR) / ArenaMusic::gameFolder;

struct Effect {
    const char* fileKey;
    const char* volumeKey;
};

// The sound manager's file and volume keys, in its loading order.
const Effect effects[] = {
    {"MissileFired", "MissileFiredVolume"},
    {"MissileHitWubNoWin", "MissileHitWubNoWinVolume"},
    {"MissileHitWubWin", "MissileHitWubWinVolume"},
    {"CockpitAddWub", "CockpitAddWubVolume"},
    {"MissileHitObstacle", "MissileHitObstacleVolume"},
    {"MeBumpObstacle", "MeBumpObstacleVolume"},
    {"MeBumpWub", "MeBumpWubVolume"},
    {"MeCaptureWub", "MeCaptureWubVolume"},
    {"MeBumpWorldBorder", "MeBumpWorldBorderVolume"},
    {"WubReleased", "WubReleasedVolume"},
    {"XplodeWeapon", "XplodeWeaponvolume"},
    {"LaserShot", "LaserVolume"},
    {"MachineGun", "MachineGunVolume"},
    {"Electric", "ElectricVolume"},
    {"Nitro", "NitroVolume"},
    {"Shield", "ShieldVolume"},
    {"HomingMissile", "HomingMissileVolume"},
    {"brakes", "brakesVolume"},
    {"messageBits", "MessageBitsVolume"},
};

IniFile settings() {
    return IniFile((gameDir / "WUBNovaWar.ini").string());
}

fs::path effectPath(const IniFile& ini, const std::string& key) {
    std::string name = ini.readString("Sounds", "Dir", "") + ini.readString("Sounds", key, "");
    std::replace(name.begin(), name.end(), '\\', '/');
    return gameDir / name;
}

// Interleaved, in [-1, 1].
std::vector<double> samplesOf(const platform::audio::PcmData& pcm) {
    std::vector<double> out(pcm.frameCount() * static_cast<std::size_t>(pcm.channels));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (pcm.bitsPerSample == 8) {
            out[i] = (pcm.samples[i] - 128) / 128.0;
        } else {
            std::int16_t s = 0;
            std::memcpy(&s, &pcm.samples[2 * i], 2);
            out[i] = s / 32768.0;
        }
    }
    return out;
}

// The channels averaged.
std::vector<double> monoSamples(const platform::audio::PcmData& pcm) {
    const auto all = samplesOf(pcm);
    const auto channels = static_cast<std::size_t>(pcm.channels);
    std::vector<double> out(pcm.frameCount(), 0.0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        out[i / channels] += all[i] / double(channels);
    }
    return out;
}

double peak(const std::vector<double>& samples) {
    double loudest = 0;
    for (const double v : samples) {
        loudest = std::max(loudest, std::abs(v));
    }
    return loudest;
}

// The part of the sound's energy at one frequency: 1 for a pure sine of that frequency, near 0
// for a sound that never dwells there.
double shareAt(const std::vector<double>& samples, int sampleRate, double frequency) {
    std::complex<double> sum;
    double energy = 1e-12;
    const double step = 2 * 3.14159265358979323846 * frequency / sampleRate;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        sum += samples[n] * std::polar(1.0, -step * double(n));
        energy += samples[n] * samples[n];
    }
    return 2 * std::norm(sum) / (double(samples.size()) * energy);
}

TEST(ArenaSounds, TheSettingsNameAShortAudiblePcmFileAndAVolumeForEveryEffect) {
    const IniFile ini = settings();
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.fileKey);
        const double volume = ini.readFloat("Sounds", effect.volumeKey, -1);
        EXPECT_GT(volume, 0);
        EXPECT_LE(volume, 1);

        const fs::path path = effectPath(ini, effect.fileKey);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        const auto pcm = platform::audio::WaveFile::load(path.string());
        ASSERT_TRUE(pcm.has_value()) << path;
        const double seconds = double(pcm->frameCount()) / pcm->sampleRate;
        EXPECT_GE(seconds, 0.08);
        EXPECT_LE(seconds, 0.8);

        const auto samples = samplesOf(*pcm);
        const double loudest = peak(samples);
        EXPECT_GT(loudest, 0.6) << "too quiet";
        EXPECT_LT(loudest, 0.99) << "clipped";
        // Faded in and out: no click when a copy starts or ends.
        EXPECT_LT(std::abs(samples.front()), 0.02);
        EXPECT_LT(std::abs(samples.back()), 0.02);
    }
}

TEST(ArenaSounds, OnlyTheShotIsDominatedByItsTone) {
    const IniFile ini = settings();
    const double tone = ArenaSounds::missileFiredHz;
    EXPECT_EQ(tone, 880);
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.fileKey);
        const auto pcm = platform::audio::WaveFile::load(effectPath(ini, effect.fileKey).string());
        ASSERT_TRUE(pcm.has_value());
        const auto samples = monoSamples(*pcm);
        const double share = shareAt(samples, pcm->sampleRate, tone);
        if (std::string(effect.fileKey) != "MissileFired") {
            EXPECT_LT(share, 0.3);
            continue;
        }
        EXPECT_GT(share, 0.8);
        for (const double other : {440.0, 660.0, 850.0, 910.0, 1100.0, 1320.0, 1760.0}) {
            EXPECT_GT(share, 10 * shareAt(samples, pcm->sampleRate, other)) << other << " Hz";
        }
    }
}

TEST(ArenaSounds, TheWavLoopIsAFewSecondsOfStereo) {
    const fs::path path = gameDir / ArenaMusic::soundsFolder / ArenaSounds::loopFile;
    const auto pcm = platform::audio::WaveFile::load(path.string());
    ASSERT_TRUE(pcm.has_value()) << path;
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->bitsPerSample, 16);
    const double seconds = double(pcm->frameCount()) / pcm->sampleRate;
    EXPECT_GE(seconds, 4);
    EXPECT_LE(seconds, 6);
    const auto samples = samplesOf(*pcm);
    EXPECT_GT(peak(samples), 0.2);
    // Repeated end to start without a click.
    EXPECT_LT(std::abs(samples.back() - samples.front()), 0.02);
}

} // namespace
