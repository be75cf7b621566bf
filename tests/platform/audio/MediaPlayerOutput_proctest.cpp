// Plays generated sounds through OpenAL's wave writer and finds them again in the file it
// writes. main chooses that writer before anything opens the device; each test opens the device
// anew, so that the writer starts its file afresh, and closes it before reading what it wrote.

#include "platform/audio/AudioContext.h"
#include "platform/audio/MediaPlayer.h"

#include "SoundFixtures.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include "platform/audio/WaveWriterCapture.h"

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
using wavecapture::Instant;
using wavecapture::loudRuns;
using wavecapture::loudThreshold;
using wavecapture::outputRate;

namespace {

// The device of one test: opened at its start, closed before its output is read.
class MediaPlayerOutput : public wavecapture::WaveWriterTest {
protected:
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
};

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
    wavecapture::useWaveWriter();
    const int result = RUN_ALL_TESTS();
    return result;
}
