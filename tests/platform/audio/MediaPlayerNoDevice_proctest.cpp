// With no audio device a player still opens files and answers every call, silently. main names
// a driver that does not exist before anything opens the device.

#include "platform/audio/AudioContext.h"
#include "platform/audio/MediaPlayer.h"

#include "SoundFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace soundfixtures;
using platform::audio::AudioContext;
using platform::audio::MediaPlayer;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

TEST(MediaPlayerWithoutDevice, EveryCallSucceedsSilently) {
    ASSERT_FALSE(AudioContext::shared().available());
    TempDir dir;
    // 0.25 s at 8000 Hz is 2000 samples, hence the length of 250 ms expected below.
    writeFile(dir.file("tone.wav"), waveFile(sine(440, 8000, 0.25, 0.5), 1, 8, 8000));
    MediaPlayer player;
    ASSERT_TRUE(player.open(dir.file("tone.wav")));
    EXPECT_EQ(player.length(), 250);
    int ends = 0;
    player.setEndNotice([&] { ++ends; });
    player.setVolume(500);
    player.setRepeat(true);
    player.playFrom(0);
    player.poll();
    // Without a device nothing starts, so even with repeat set the player reports neither playing
    // nor an end.
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ends, 0);
    player.seek(100);
    EXPECT_EQ(player.position(), 100);
    player.stop();
    EXPECT_EQ(player.volume(), 500);
    player.close();
    EXPECT_FALSE(player.isOpen());

    const std::string good = waveFile(sine(440, 8000, 0.25, 0.5), 1, 8, 8000);
    // The headers take 12 + 24 + 8 = 44 bytes, so only 16 of the 2000 sample bytes remain. The
    // file must be refused here just as with a device.
    writeFile(dir.file("cut.wav"), good.substr(0, 60));
    EXPECT_FALSE(player.open(dir.file("cut.wav")));
}

} // namespace

// The driver setting overwrites one already in the environment, so a developer's own choice cannot
// bring in a real device.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    return RUN_ALL_TESTS();
}
