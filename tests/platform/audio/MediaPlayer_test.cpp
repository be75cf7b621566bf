/*
 * Checks the state a MediaPlayer reports through opening, seeking, playing and closing, without
 * listening to any output. The fixture writes one tone of known length, and the tests compare
 * positions and lengths in milliseconds against it. Nothing here depends on a sound being heard,
 * so what is asserted must hold with or without an audio device.
 */
#include "platform/audio/MediaPlayer.h"

#include "SoundFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace soundfixtures;
using platform::audio::MediaPlayer;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class MediaPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // 0.5 s at 8000 Hz, stereo 16-bit.
        writeFile(m_dir.path() / "Sounds" / "Tone.wav", waveFile(sine(440, 8000, 0.5, 0.5), 2, 16, 8000));
    }
    TempDir m_dir;
};

TEST_F(MediaPlayerTest, OpensAWaveFileByAnyCaseAndSeparator) {
    MediaPlayer player;
    // The file on disk is Sounds/Tone.wav; the path differs in case and uses backslashes, which
    // are ordinary name characters on Linux.
    ASSERT_TRUE(player.open(m_dir.path().string() + "\\sounds\\TONE.WAV"));
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.length(), 500);
    EXPECT_EQ(player.position(), 0);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MediaPlayerTest, FailsCleanlyOnFilesItCannotPlay) {
    const std::string good = waveFile(sine(440, 8000, 0.5, 0.5), 1, 16, 8000);
    // The headers still announce all 8000 sample bytes, but the cut leaves fewer than 4000 of
    // them.
    writeFile(m_dir.path() / "cut.wav", good.substr(0, good.size() / 2));
    writeFile(m_dir.path() / "text.mp3", "this is not a sound, only some words in a file\n");
    writeFile(m_dir.path() / "empty.wav", "");
    for (const char* name : {"cut.wav", "text.mp3", "empty.wav", "missing.wav"}) {
        MediaPlayer player;
        ASSERT_TRUE(player.open(m_dir.file("Sounds/Tone.wav")));
        // A failed open leaves the player closed, not holding the previous file.
        EXPECT_FALSE(player.open(m_dir.file(name))) << name;
        EXPECT_FALSE(player.isOpen()) << name;
        EXPECT_EQ(player.length(), 0) << name;
        // Playing and polling a closed player must do nothing, and the position stays at 0.
        player.playFrom(0);
        player.poll();
        EXPECT_FALSE(player.isPlaying()) << name;
        EXPECT_EQ(player.position(), 0) << name;
    }
}

TEST_F(MediaPlayerTest, SeekMovesThePositionWithinTheFile) {
    MediaPlayer player;
    ASSERT_TRUE(player.open(m_dir.file("Sounds/Tone.wav")));
    // Targets are clamped to 0 and the length: -5 becomes 0 and 900 becomes 500. The end itself is
    // a valid position.
    const std::pair<long, long> cases[] = {{250, 250}, {-5, 0}, {499, 499}, {900, 500}, {0, 0}};
    for (const auto& [to, expected] : cases) {
        player.seek(to);
        EXPECT_EQ(player.position(), expected) << to;
    }
    // At the end, play has nothing left to play.
    player.seek(500);
    player.play();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MediaPlayerTest, KeepsVolumeAndRepeatAcrossFiles) {
    MediaPlayer player;
    EXPECT_EQ(player.volume(), MediaPlayer::normalVolume);
    // Set before any file is open, so open must not reset them.
    player.setVolume(300);
    player.setRepeat(true);
    ASSERT_TRUE(player.open(m_dir.file("Sounds/Tone.wav")));
    EXPECT_EQ(player.volume(), 300);
    EXPECT_TRUE(player.repeat());
    // Negative volumes are clamped to 0 rather than refused.
    player.setVolume(-20);
    EXPECT_EQ(player.volume(), 0);
}

TEST_F(MediaPlayerTest, CloseWhilePlayingSilencesAndForgetsTheFile) {
    MediaPlayer player;
    int ends = 0;
    player.setEndNotice([&] { ++ends; });
    ASSERT_TRUE(player.open(m_dir.file("Sounds/Tone.wav")));
    player.playFrom(0);
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.isPlaying());
    // A poll after close must not take the silenced sound for one that reached its end.
    player.poll();
    EXPECT_EQ(ends, 0);
}

} // namespace
