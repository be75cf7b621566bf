// The arena game's music as the build writes it: four small mono MP3 files that decode to their
// intended lengths without the encoder's leading silence, loops that join without a click, and
// the game's settings naming exactly these files.
#include "tools/content/ArenaMusic.h"
#include "tools/content/Jingle.h"

#include "core/settings/IniFile.h"
#include "platform/audio/Mp3File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path gameDir = fs::path(DEDU_DEMO_DIR) / ArenaMusic::gameFolder;
const fs::path soundsDir = gameDir / ArenaMusic::soundsFolder;

// pcm.samples holds bytes, two per 16-bit sample; copying them avoids reading through a misaligned
// pointer, and an odd last byte is dropped.
std::vector<std::int16_t> decodedSamples(const platform::audio::PcmData& pcm) {
    std::vector<std::int16_t> samples(pcm.samples.size() / 2);
    std::memcpy(samples.data(), pcm.samples.data(), samples.size() * 2);
    return samples;
}

int peak(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
    // Stops at the end of the samples and gives 0 for an empty range. Widening to int first lets
    // -32768 count as 32768.
    int loudest = 0;
    for (std::size_t i = first; i < std::min(samples.size(), first + count); ++i) {
        loudest = std::max(loudest, std::abs(int(samples[i])));
    }
    return loudest;
}

// The seconds bound the intended length; the decoded one is compared with intendedSamples.
struct MusicFile {
    std::string name;
    std::size_t intendedSamples;
    double minSeconds;
    double maxSeconds;
};

std::vector<MusicFile> musicFiles() {
    std::vector<MusicFile> files;
    for (int n = 1; n <= ArenaMusic::backgroundCount; ++n) {
        files.push_back({ArenaMusic::backgroundFile(n), ArenaMusic::backgroundSampleCount(n), 12, 20});
    }
    files.push_back({ArenaMusic::captureFile, ArenaMusic::captureFanfare().size(), 1, 2});
    return files;
}

// The lengths must agree within 2 ms, for instance 88 frames at 44100 Hz; with one channel a frame
// is one sample, so the two counts compare directly.
TEST(ArenaMusic, EachFileIsASmallMonoMp3OfItsIntendedLength) {
    constexpr std::size_t smallBytesPerSecond = 8000; // 64 kbit/s
    const std::size_t rateSamples = jingleSampleRate;
    for (const MusicFile& music : musicFiles()) {
        SCOPED_TRACE(music.name);
        const fs::path path = soundsDir / music.name;
        ASSERT_TRUE(fs::exists(path));
        // The size limit grows with the length: 16 seconds allow fewer than 128000 bytes.
        const double seconds = double(music.intendedSamples) / rateSamples;
        EXPECT_GE(seconds, music.minSeconds);
        EXPECT_LE(seconds, music.maxSeconds);
        EXPECT_LT(fs::file_size(path), static_cast<std::uintmax_t>(seconds * smallBytesPerSecond));

        const auto pcm = platform::audio::Mp3File::load(path.string());
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->channels, 1);
        EXPECT_EQ(pcm->sampleRate, jingleSampleRate);
        // The file's tag has the decoder drop the encoder's delay and padding: a loop restarts
        // on the beat, not after a gap.
        EXPECT_NEAR(double(pcm->frameCount()), double(music.intendedSamples), 0.002 * rateSamples);
        const auto samples = decodedSamples(*pcm);
        // The first fiftieth of a second is tested by itself, as the peak of the whole file would
        // hide leading silence.
        EXPECT_GT(peak(samples, 0, rateSamples / 50), 1000) << "sound from the first 20 ms";
        EXPECT_GT(peak(samples, 0, samples.size()), 8000) << "audible";
    }
}

// Compares each pair once. Notes are taken modulo 12, so 60 and 72, an octave apart, count as the
// same key.
TEST(ArenaMusic, TheRotationChangesKeyAndTempo) {
    for (int a = 1; a <= ArenaMusic::backgroundCount; ++a) {
        for (int b = a + 1; b <= ArenaMusic::backgroundCount; ++b) {
            EXPECT_NE(ArenaMusic::facts(a).baseMidiNote % 12, ArenaMusic::facts(b).baseMidiNote % 12)
                << a << b;
            EXPECT_NE(ArenaMusic::facts(a).beatsPerMinute, ArenaMusic::facts(b).beatsPerMinute) << a << b;
        }
    }
}

TEST(ArenaMusic, LoopsJoinWithoutAGapOrAClickAndNeverClip) {
    const std::size_t window = jingleSampleRate / 20;
    for (int n = 1; n <= ArenaMusic::backgroundCount; ++n) {
        SCOPED_TRACE(n);
        // Tests the samples as generated, not as decoded from the MP3 files, so the codec has no
        // part in the result.
        const auto samples = ArenaMusic::background(n);
        ASSERT_EQ(samples.size(), ArenaMusic::backgroundSampleCount(n));
        // Music right up to the end and from the very start: no fade-out or silence at the join.
        const int loudest = peak(samples, 0, samples.size());
        // Both ends must exceed a twentieth of the loop's own peak: a peak of 20000 asks for more
        // than 1000.
        EXPECT_GT(peak(samples, samples.size() - window, window), loudest / 20);
        EXPECT_GT(peak(samples, 0, window), loudest / 20);
        // A loop jumps from its last sample to its first. That step doesn't stand out when the
        // music itself makes one as large, so the limit comes from the samples.
        int largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        }
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << "a click where the loop joins";
        // Clipped 16-bit samples would sit at 32767 or -32768, both beyond this limit.
        EXPECT_LT(loudest, 32000);
    }
}

TEST(ArenaMusic, TheGameSettingsNameTheWrittenFiles) {
    const IniFile ini((gameDir / "WUBNovaWar.ini").string());
    // Names are relative to the game folder and may use backslashes, which Linux does not treat as
    // separators.
    const auto resolved = [&](const std::string& key) {
        std::string name = ini.readString("Sounds", key, "");
        std::replace(name.begin(), name.end(), '\\', '/');
        return gameDir / name;
    };
    for (int n = 1; n <= ArenaMusic::backgroundCount; ++n) {
        const fs::path file = resolved("Background" + std::to_string(n));
        ASSERT_TRUE(fs::exists(file)) << file;
        // Compares the files reached, not the path text; equivalent can throw for missing files,
        // hence the check before it.
        EXPECT_TRUE(fs::equivalent(file, soundsDir / ArenaMusic::backgroundFile(n))) << file;
    }
    const fs::path capture = resolved("CaptureWubMusic");
    ASSERT_TRUE(fs::exists(capture)) << capture;
    EXPECT_TRUE(fs::equivalent(capture, soundsDir / ArenaMusic::captureFile));
    // The default of 0 lies outside the range, so a missing key fails too.
    const double next = ini.readFloat("Sounds", "NextBackground", 0);
    EXPECT_GE(next, 1);
    EXPECT_LE(next, ArenaMusic::backgroundCount);
    EXPECT_DOUBLE_EQ(ini.readFloat("Sounds", "CaptureWubMusicVolume", 0), 1.0);
    EXPECT_GT(ini.readFloat("Sounds", "BackgroundVolume", 0), 0) << "kept";
}

} // namespace
