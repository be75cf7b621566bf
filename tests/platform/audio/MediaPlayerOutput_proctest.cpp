// Plays generated sounds through OpenAL's wave writer and finds them again in the file it
// writes. main chooses that writer before anything opens the device.

#include "platform/audio/MediaPlayer.h"

#include "SoundFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace soundfixtures;
using platform::audio::MediaPlayer;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

constexpr int outputRate = 22050;
// Samples louder than this count as sound; the tones are far above it, dither and silence below.
constexpr double loudThreshold = 0.02;

std::unique_ptr<TempDir> outputDir;

std::string outputPath() {
    return outputDir->file("out.wav");
}

// The device's samples so far as -1..1 values. The writer fixes the RIFF sizes only when the
// device closes, so the data runs to the end of the file whatever its header says.
std::vector<double> deviceOutput() {
    const std::string bytes = readFile(outputPath());
    const auto format = bytes.find("fmt ");
    const auto data = bytes.find("data");
    EXPECT_NE(format, std::string::npos);
    EXPECT_NE(data, std::string::npos);
    std::vector<double> samples;
    if (format == std::string::npos || data == std::string::npos) {
        return samples;
    }
    auto le16 = [&](std::size_t at) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                         (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
    };
    EXPECT_EQ(le16(format + 10), 1);  // channels
    EXPECT_EQ(le16(format + 22), 16); // bits
    for (std::size_t at = data + 8; at + 1 < bytes.size(); at += 2) {
        samples.push_back(le16(at) / 32768.0);
    }
    return samples;
}

// The loud stretches of a signal, each as its samples; gaps shorter than gapSamples are bridged.
std::vector<std::vector<double>> loudRuns(const std::vector<double>& signal) {
    constexpr std::size_t gapSamples = outputRate / 20;
    std::vector<std::vector<double>> runs;
    std::size_t i = 0;
    while (i < signal.size()) {
        if (std::abs(signal[i]) <= loudThreshold) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::size_t lastLoud = i;
        while (end < signal.size() && end - lastLoud < gapSamples) {
            if (std::abs(signal[end]) > loudThreshold) {
                lastLoud = end;
            }
            ++end;
        }
        runs.emplace_back(signal.begin() + static_cast<std::ptrdiff_t>(i),
                          signal.begin() + static_cast<std::ptrdiff_t>(lastLoud + 1));
        i = end;
    }
    return runs;
}

// Plays the file to its end and waits until the writer has flushed what followed.
void playToEnd(MediaPlayer& player) {
    int ends = 0;
    player.setEndNotice([&] { ++ends; });
    player.playFrom(0);
    EXPECT_TRUE(player.isPlaying());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ends == 0 && std::chrono::steady_clock::now() < deadline) {
        player.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.position(), player.length());
    player.poll();
    EXPECT_EQ(ends, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

void expectTone(const std::vector<double>& run, double frequency, double seconds, const std::string& what) {
    EXPECT_NEAR(static_cast<double>(run.size()) / outputRate, seconds, 0.03) << what;
    const double wanted = toneEnergy(run, frequency, outputRate);
    for (const double other : {frequency / 2, frequency * 1.5, frequency * 2}) {
        EXPECT_GT(wanted, 50 * toneEnergy(run, other, outputRate)) << what << " against " << other << " Hz";
    }
}

TEST(MediaPlayerOutput, PlaysEveryWaveLayoutAtItsPitchAndLength) {
    struct Case {
        int channels;
        int bits;
        int rate;
        double frequency;
    };
    const Case cases[] = {{1, 16, 22050, 440}, {2, 16, 44100, 660}, {1, 8, 11025, 330}, {2, 8, 8000, 550}};
    TempDir dir;
    MediaPlayer player;
    for (const Case& c : cases) {
        const std::string path = dir.file("tone" + std::to_string(c.frequency) + ".wav");
        writeFile(path, waveFile(sine(c.frequency, c.rate, 0.3, 0.5), c.channels, c.bits, c.rate));
        ASSERT_TRUE(player.open(path));
        playToEnd(player);
    }
    player.close();

    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), std::size(cases));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        expectTone(runs[i], cases[i].frequency, 0.3, "case " + std::to_string(i));
    }
}

TEST(MediaPlayerOutput, VolumeScalesTheLoudness) {
    TempDir dir;
    writeFile(dir.file("tone.wav"), waveFile(sine(500, 22050, 0.3, 0.8), 1, 16, 22050));
    MediaPlayer player;
    ASSERT_TRUE(player.open(dir.file("tone.wav")));
    playToEnd(player);
    player.setVolume(MediaPlayer::normalVolume / 4);
    playToEnd(player);
    player.close();

    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(rms(runs[1]) / rms(runs[0]), 0.25, 0.03);
}

TEST(MediaPlayerOutput, StopKeepsThePositionAndPlayGoesOn) {
    TempDir dir;
    writeFile(dir.file("tone.wav"), waveFile(sine(500, 22050, 0.6, 0.5), 1, 16, 22050));
    MediaPlayer player;
    ASSERT_TRUE(player.open(dir.file("tone.wav")));
    player.playFrom(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    player.stop();
    const long stoppedAt = player.position();
    EXPECT_GT(stoppedAt, 100);
    EXPECT_LT(stoppedAt, 500);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(player.position(), stoppedAt);
    EXPECT_FALSE(player.isPlaying());

    int ends = 0;
    player.setEndNotice([&] { ++ends; });
    player.play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ends == 0 && std::chrono::steady_clock::now() < deadline) {
        player.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ends, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    player.close();

    // Both parts together are the whole tone once; the stop made a gap between them.
    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(static_cast<double>(runs[0].size() + runs[1].size()) / outputRate, 0.6, 0.04);
}

TEST(MediaPlayerOutput, RepeatPlaysUntilStoppedWithoutEndNotice) {
    TempDir dir;
    writeFile(dir.file("tone.wav"), waveFile(sine(500, 22050, 0.1, 0.5), 1, 16, 22050));
    MediaPlayer player;
    ASSERT_TRUE(player.open(dir.file("tone.wav")));
    player.setRepeat(true);
    int ends = 0;
    player.setEndNotice([&] { ++ends; });
    const auto start = std::chrono::steady_clock::now();
    player.playFrom(0);
    for (int i = 0; i < 50; ++i) {
        player.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(ends, 0);
    EXPECT_LT(player.position(), player.length());
    player.stop();
    const std::chrono::duration<double> played = std::chrono::steady_clock::now() - start;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    player.close();

    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 1u);
    // Five times the tone's length or more, without gaps; the device's start-up and its mixing
    // period make the measure a little uncertain.
    EXPECT_NEAR(static_cast<double>(runs[0].size()) / outputRate, played.count(), 0.1);
}

#ifdef DEDU_HAVE_LAME
TEST(MediaPlayerOutput, PlaysAnMp3File) {
    TempDir dir;
    writeFile(dir.file("Music.MP3"), mp3File(sine(440, 22050, 0.5, 0.5), 22050));
    MediaPlayer player;
    ASSERT_TRUE(player.open(dir.file("Music.MP3")));
    // The encoder's padding may add up to a frame at either end.
    EXPECT_NEAR(player.length(), 500, 110);
    playToEnd(player);
    player.close();

    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(static_cast<double>(runs[0].size()) / outputRate, 0.5, 0.06);
    const double wanted = toneEnergy(runs[0], 440, outputRate);
    EXPECT_GT(wanted, 50 * toneEnergy(runs[0], 660, outputRate));
}
#endif

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    outputDir = std::make_unique<TempDir>();
    writeFile(outputDir->file("alsoft.conf"), "[general]\n"
                                              "channels = mono\n"
                                              "sample-type = int16\n"
                                              "frequency = " +
                                                  std::to_string(outputRate) +
                                                  "\n"
                                                  "[wave]\n"
                                                  "file = " +
                                                  outputPath() + "\n");
    ::setenv("ALSOFT_CONF", outputDir->file("alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    const int result = RUN_ALL_TESTS();
    return result;
}
