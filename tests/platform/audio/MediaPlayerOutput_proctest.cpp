// Plays generated sounds through OpenAL's wave writer and finds them again in the file it
// writes. main chooses that writer before anything opens the device; each test opens the device
// anew, so that the writer starts its file afresh, and closes it before reading what it wrote.

#include "platform/audio/AudioContext.h"
#include "platform/audio/MediaPlayer.h"

#include "SoundFixtures.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

using namespace soundfixtures;
using platform::audio::AudioContext;
using platform::audio::MediaPlayer;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using Instant = std::chrono::steady_clock::time_point;

namespace {

constexpr int outputRate = 22050;
// Samples louder than this count as sound; the tones are far above it, dither and silence below.
constexpr double loudThreshold = 0.02;
// How far the writer must have gone past a moment before everything up to it is surely in its
// file: more than one of its mixing periods.
constexpr double writerMargin = 0.1;

std::unique_ptr<TempDir> outputDir;

std::string outputPath() {
    return outputDir->file("out.wav");
}

// Where the samples start in the writer's file, or npos while its header is not there yet.
std::size_t dataStart(const std::string& bytes) {
    const auto data = bytes.find("data");
    return data == std::string::npos ? data : data + 8;
}

// The device of one test: opened at its start, closed before its output is read.
class MediaPlayerOutput : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(outputPath());
        m_opening = std::chrono::steady_clock::now();
        AudioContext::shared().reopen();
        ASSERT_TRUE(AudioContext::shared().available());
    }
    void TearDown() override { AudioContext::shared().close(); }

    // Waits until the writer has put out what the device mixed up to the moment and a little
    // more. It mixes in step with real time from a moment after m_opening, so a file holding
    // that many seconds' samples holds all of them.
    void waitForWriterPast(Instant moment) const {
        const double seconds = std::chrono::duration<double>(moment - m_opening).count() + writerMargin;
        const auto wanted = static_cast<std::size_t>(seconds * outputRate);
        const bool caughtUp = testsupport::waitUntil([&] {
            std::error_code notYet;
            if (std::filesystem::file_size(outputPath(), notYet) < 2 * wanted || notYet) {
                return false;
            }
            const std::string bytes = readFile(outputPath());
            const std::size_t start = dataStart(bytes);
            return start != std::string::npos && start <= bytes.size() &&
                   (bytes.size() - start) / 2 >= wanted;
        });
        EXPECT_TRUE(caughtUp) << "the writer never reached " << seconds << " s";
    }

    // The device's samples as -1..1 values. Closes the device, which gives the file its final
    // sizes; the samples run to the end of the file.
    std::vector<double> deviceOutput() const {
        AudioContext::shared().close();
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

    // Plays the file to its end and waits until the writer has put out what followed.
    void playToEnd(MediaPlayer& player) const {
        int ends = 0;
        player.setEndNotice([&] { ++ends; });
        player.playFrom(0);
        EXPECT_TRUE(player.isPlaying());
        testsupport::waitUntil([&] {
            player.poll();
            return ends > 0;
        });
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.position(), player.length());
        player.poll();
        EXPECT_EQ(ends, 1);
        waitForWriterPast(std::chrono::steady_clock::now());
    }

private:
    Instant m_opening;
};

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

void expectTone(const std::vector<double>& run, double frequency, double seconds, const std::string& what) {
    EXPECT_NEAR(static_cast<double>(run.size()) / outputRate, seconds, 0.03) << what;
    const double wanted = toneEnergy(run, frequency, outputRate);
    for (const double other : {frequency / 2, frequency * 1.5, frequency * 2}) {
        EXPECT_GT(wanted, 50 * toneEnergy(run, other, outputRate)) << what << " against " << other << " Hz";
    }
}

TEST_F(MediaPlayerOutput, PlaysEveryWaveLayoutAtItsPitchAndLength) {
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

TEST_F(MediaPlayerOutput, VolumeScalesTheLoudness) {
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

TEST_F(MediaPlayerOutput, StopKeepsThePositionAndPlayGoesOn) {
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
    testsupport::waitUntil([&] {
        player.poll();
        return ends > 0;
    });
    EXPECT_EQ(ends, 1);
    waitForWriterPast(std::chrono::steady_clock::now());
    player.close();

    // Both parts together are the whole tone once; the stop made a gap between them.
    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(static_cast<double>(runs[0].size() + runs[1].size()) / outputRate, 0.6, 0.04);
}

TEST_F(MediaPlayerOutput, RepeatPlaysUntilStoppedWithoutEndNotice) {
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
    const Instant stopped = std::chrono::steady_clock::now();
    const std::chrono::duration<double> played = stopped - start;
    waitForWriterPast(stopped);
    player.close();

    const auto runs = loudRuns(deviceOutput());
    ASSERT_EQ(runs.size(), 1u);
    // Five times the tone's length or more, without gaps; the device's start-up and its mixing
    // period make the measure a little uncertain.
    EXPECT_NEAR(static_cast<double>(runs[0].size()) / outputRate, played.count(), 0.1);
}

#ifdef DEDU_HAVE_LAME
TEST_F(MediaPlayerOutput, PlaysAnMp3File) {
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
