// Sounds from WAV files on a recording device: the formats that play, the files refused with the
// path in the error, a format's extra bytes handed to the device, copies sharing one reader, and
// the volume's attenuation.

#include "arena_presentation/sound/Sound.h"

#include "RecordingSoundDevice.h"
#include "arena_presentation/sound/WaveSoundRead.h"
#include "core/settings/Exception.h"
#include "platform/audio/SoundFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using soundtest::RecordingSoundDevice;
namespace fx = soundfixtures;

// Tests make their sounds as locals, so every sound is gone before the fixture's members are
// destroyed. Members go in reverse order, so the device goes before the folder holding the WAV
// files.
class SoundTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        testsupport::writeFile(folder.path() / name, bytes);
        return folder.file(name);
    }
    // The name carries both parameters, so the variants of one test lie side by side: tone(2, 8)
    // writes tone2_8.wav. A tenth of a second at 22050 Hz is 2205 frames, the figure the byte
    // counts below rest on.
    std::string tone(int channels, int bits) {
        return write("tone" + std::to_string(channels) + "_" + std::to_string(bits) + ".wav",
                     fx::waveFile(fx::sine(440, 22050, 0.1, 0.5), channels, bits, 22050));
    }
    // The located error a constructor throws, or none.
    std::optional<std::string> errorOf(const std::string& path) {
        // The sound lives only inside the try block, so construction alone is judged. An exception
        // of another type is not caught here and fails the test.
        try {
            Sound sound(device, path);
        } catch (const Exception& error) {
            return error.text();
        }
        return std::nullopt;
    }

    testsupport::TempDir folder;
    RecordingSoundDevice device;
};

TEST_F(SoundTest, PcmFilesOfEitherWidthAndChannelCountFillTheirBuffer) {
    for (const auto& [channels, bits] : {std::pair {1, 8}, {1, 16}, {2, 8}, {2, 16}}) {
        SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(bits) + " bits");
        Sound sound(device, tone(channels, bits));
        // The device appends a buffer for each sound, so the last one belongs to the sound just
        // built.
        const auto& record = *device.buffers.back();
        EXPECT_EQ(record.format.channels, channels);
        EXPECT_EQ(record.format.bitsPerSample, bits);
        // A frame takes channels * bits / 8 bytes: 2205 for mono at 8 bits, 8820 for stereo at 16
        // bits.
        EXPECT_EQ(record.bytes, static_cast<std::size_t>(2205 * channels * bits / 8));
        ASSERT_NE(record.data, nullptr);
        sound.play(false);
        EXPECT_EQ(record.plays, 1);
        EXPECT_TRUE(sound.isPlaying());
    }
}

TEST_F(SoundTest, FilesThatAreNotWaveFilesAreRefusedWithTheirPath) {
    // Fourteen bytes are two short of the sixteen that a PCM format description takes.
    const std::string shortFormat = write("short.wav", fx::riff(fx::chunk("fmt ", std::string(14, '\1')) +
                                                                fx::chunk("data", std::string(8, '\0'))));
    const std::string notRiff = write("notriff.wav", "RIFX and then some bytes that are no wave");
    // Dropping eight bytes removes the chunk's name and length, leaving the bare format to be
    // altered and wrapped again with a matching length.
    std::string longExtra = fx::fmtChunk(1, 16, 22050).substr(8);
    longExtra[0] = 2;         // a format other than PCM
    fx::put16(longExtra, 40); // more extra bytes than the chunk holds
    const std::string extraPastChunk =
        write("extra.wav", fx::riff(fx::chunk("fmt ", longExtra) + fx::chunk("data", std::string(8, '\0'))));
    std::string cut = fx::riff(fx::fmtChunk(1, 16, 22050) + fx::chunk("data", std::string(64, '\0')));
    cut.resize(cut.size() - 20); // the data chunk claims more than the file holds
    const std::string dataPastFile = write("cut.wav", cut);
    // The fifth path is never written, so a missing file has to give the same error as a malformed
    // one.
    for (const std::string& path :
         {shortFormat, notRiff, extraPastChunk, dataPastFile, folder.file("none.wav")}) {
        SCOPED_TRACE(path);
        const std::optional<std::string> error = errorOf(path);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("Sound/49"), std::string::npos) << *error;
        EXPECT_NE(error->find("_pWaveSoundRead->Open couldn't open file - " + path), std::string::npos)
            << *error;
    }
    EXPECT_TRUE(device.offered.empty()) << "no buffer is asked for a file that does not open";
}

TEST_F(SoundTest, AFormatsExtraBytesReachTheDeviceWhichRefusesAnythingButPcm) {
    // This file is well formed and opens; its extra-byte count of 2 matches the two bytes that
    // follow. The refusal therefore comes later, from the device, and the error names Sound/134
    // instead of Sound/49.
    std::string adpcm = fx::fmtChunk(1, 4, 22050).substr(8);
    adpcm[0] = 2;
    fx::put16(adpcm, 2);
    adpcm += "\x07\x09";
    const std::string path =
        write("adpcm.wav", fx::riff(fx::chunk("fmt ", adpcm) + fx::chunk("data", std::string(32, '\x11'))));
    const std::optional<std::string> error = errorOf(path);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Sound/134"), std::string::npos) << *error;
    EXPECT_NE(error->find("CreateSoundBuffer failed in Sound"), std::string::npos) << *error;
    // The device records a request before refusing it, so the format it was offered can still be
    // examined.
    ASSERT_EQ(device.offered.size(), 1U);
    EXPECT_EQ(device.offered[0]->format.formatTag, 2);
    EXPECT_EQ(device.offered[0]->format.extra, (std::vector<std::uint8_t> {7, 9}));
}

TEST_F(SoundTest, CopiesShareTheReaderWhichClosesWithTheLastOfThem) {
    auto first = std::make_unique<Sound>(device, tone(1, 16));
    first->setVolume(0.5f);
    // A weak pointer does not keep the reader alive, so it can show whether the sounds alone do.
    const std::weak_ptr<const WaveSoundRead> reader = first->reader();
    auto second = std::make_unique<Sound>(*first);
    auto third = std::make_unique<Sound>(*first);
    EXPECT_EQ(first->readerUsers(), 3);
    EXPECT_EQ(device.buffers.size(), 3U) << "each copy has its own buffer";
    EXPECT_EQ(device.buffers[2]->data, device.buffers[0]->data) << "but not its own samples";
    EXPECT_EQ(device.buffers[2]->volume, -5000) << "a copy takes the volume";

    first.reset();
    second.reset();
    ASSERT_FALSE(reader.expired());
    EXPECT_TRUE(reader.lock()->isOpen());
    EXPECT_EQ(third->readerUsers(), 1);
    // Holding the reader here keeps the object past the last sound. The check then sees it closed
    // by that sound, not merely destroyed.
    const std::shared_ptr<const WaveSoundRead> kept = reader.lock();
    third.reset();
    EXPECT_FALSE(kept->isOpen()) << "the last sound closes the reader";
}

TEST_F(SoundTest, TheVolumeIsAnAttenuationInHundredthsOfADecibel) {
    Sound sound(device, tone(1, 16));
    const auto& record = *device.buffers.back();
    // The expected value is (volume - 1) * 10000, so 0.25 gives -7500. These volumes are exact as
    // floats, which allows comparing for equality.
    for (const auto& [volume, attenuation] :
         {std::pair {1.0f, 0L}, {0.5f, -5000L}, {0.25f, -7500L}, {0.0f, -10000L}}) {
        sound.setVolume(volume);
        EXPECT_EQ(record.volume, attenuation) << volume;
    }
    // By the same formula 1.5 would give 5000, above the limit of 0, and -0.5 would give -15000,
    // below the floor of -10000. The value left by the loop's last pass has to stay.
    sound.setVolume(1.5f);
    EXPECT_EQ(record.volume, -10000) << "an attenuation the device refuses leaves the volume";
    sound.setVolume(-0.5f);
    EXPECT_EQ(record.volume, -10000);
}

} // namespace
