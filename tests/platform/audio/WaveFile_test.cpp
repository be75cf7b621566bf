/*
 * Feeds WaveFile::parse WAV files built in memory and checks that it either returns the exact
 * sample bytes with their format or refuses the whole file. Valid input covers the plain layouts,
 * extra chunks, padding and the extensible header. Refused input is mostly a good file with one
 * thing changed, made with the SoundFixtures builders and withRiffSize.
 */
#include "platform/audio/WaveFile.h"

#include "SoundFixtures.h"

#include <gtest/gtest.h>

using namespace soundfixtures;
using platform::audio::PcmData;
using platform::audio::WaveFile;

namespace {

// Views the string's bytes without copying them. Callers pass temporaries and read the result
// afterwards, so the returned PcmData must own its samples.
std::optional<PcmData> parse(const std::string& bytes) {
    return WaveFile::parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Overwrites bytes 4 to 7, the size field after "RIFF", in its own copy of the file. The text must
// have at least four characters.
std::string withRiffSize(std::string file, std::uint32_t size) {
    std::string field;
    put32(field, size);
    return file.replace(4, 4, field);
}

TEST(WaveFile, ReadsEveryPcmLayout) {
    const std::vector<double> tone = sine(440, 8000, 0.01, 0.5);
    for (const int channels : {1, 2}) {
        for (const int bits : {8, 16}) {
            const auto pcm = parse(waveFile(tone, channels, bits, 8000));
            ASSERT_TRUE(pcm) << channels << " channels, " << bits << " bits";
            EXPECT_EQ(pcm->channels, channels);
            EXPECT_EQ(pcm->bitsPerSample, bits);
            EXPECT_EQ(pcm->sampleRate, 8000);
            // A frame is one sample for each channel, so the count is 80 in all four layouts,
            // while the byte count runs from 80 to 320.
            EXPECT_EQ(pcm->frameCount(), tone.size());
            const std::string expected = pcmBytes(tone, channels, bits);
            EXPECT_EQ(std::string(pcm->samples.begin(), pcm->samples.end()), expected);
        }
    }
}

TEST(WaveFile, SkipsOtherChunksAndPadBytes) {
    const std::string samples = pcmBytes(sine(440, 8000, 0.01, 0.5), 1, 16);
    // An odd-sized chunk before the format and one after the data, each padded to even length.
    const auto pcm = parse(
        riff(chunk("LIST", "abc") + fmtChunk(1, 16, 8000) + chunk("data", samples) + chunk("cue ", "12345")));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(std::string(pcm->samples.begin(), pcm->samples.end()), samples);

    // An odd data chunk at the very end may lack its pad byte; the half frame is dropped.
    std::string odd = riff(fmtChunk(1, 16, 8000) + chunk("data", "\x01\x02\x03"));
    // Drops the pad byte that chunk added. The RIFF size must then shrink with the file, or the
    // mismatch would be tested instead of the missing pad.
    odd.pop_back();
    const auto trimmed = parse(withRiffSize(odd, static_cast<std::uint32_t>(odd.size() - 8)));
    ASSERT_TRUE(trimmed);
    // Three bytes hold one whole 2-byte frame; the third byte is left out.
    EXPECT_EQ(trimmed->frameCount(), 1u);
}

TEST(WaveFile, ReadsExtensiblePcm) {
    std::string format;
    // The extensible tag moves the real sample type into a GUID at the end of the format. The
    // fields before it describe stereo 16-bit sound with 4-byte blocks, and the 22 announces the
    // extra bytes: 2 + 4 + 16 for the GUID.
    put16(format, 0xFFFE);
    put16(format, 2);
    put32(format, 22050);
    put32(format, 22050 * 4);
    put16(format, 4);
    put16(format, 16);
    put16(format, 22);
    put16(format, 16);
    put32(format, 3);
    // The length is given because the bytes contain zeros, which would otherwise end the string.
    const std::string pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    std::string floatGuid = pcmGuid;
    // Only the sample type changes, so the refusal below can come from nothing else. The four data
    // bytes make one frame in both files.
    floatGuid[0] = 3;
    EXPECT_TRUE(parse(riff(chunk("fmt ", format + pcmGuid) + chunk("data", "abcd"))));
    EXPECT_FALSE(parse(riff(chunk("fmt ", format + floatGuid) + chunk("data", "abcd"))));
}

TEST(WaveFile, RefusesCutForgedAndUnsupportedFiles) {
    const std::vector<double> tone = sine(440, 8000, 0.01, 0.5);
    const std::string good = waveFile(tone, 1, 16, 8000);
    const std::string data = pcmBytes(tone, 1, 16);
    // Unlike fmtChunk, takes the tag and block align as given, so that a case can contradict its
    // own channels and bits.
    auto format = [](int tag, int channels, int bits, int rate, int blockAlign) {
        std::string body;
        put16(body, static_cast<unsigned>(tag));
        put16(body, static_cast<unsigned>(channels));
        put32(body, static_cast<std::uint32_t>(rate));
        put32(body, static_cast<std::uint32_t>(rate * blockAlign));
        put16(body, static_cast<unsigned>(blockAlign));
        put16(body, static_cast<unsigned>(bits));
        return chunk("fmt ", body);
    };
    std::string dataTooLong = good;
    // Offset 4 after the tag is the low byte of the size and offset 5 the next one, so 160
    // (0x00A0) becomes 0x7FA0, or 32672.
    dataTooLong[good.find("data") + 5] = 0x7f; // claims about 32 KB more than is there

    // The good file has 44 + 160 = 204 bytes. Cut by 100 it has 104, so a RIFF size of 204 - 108 =
    // 96 fits it again, and only the data chunk, which claims 160 bytes where 60 remain, gives the
    // cut away. In the block align case, two 16-bit channels need 4 bytes, not 2.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 12)},
        {"cut in the samples", good.substr(0, good.size() - 100)},
        {"cut, RIFF size fixed up",
         withRiffSize(good.substr(0, good.size() - 100), static_cast<std::uint32_t>(good.size() - 108))},
        {"RIFF size beyond the file", withRiffSize(good, 0xFFFFFFFF)},
        {"data chunk beyond the file", dataTooLong},
        {"data chunk header cut", riff(format(1, 1, 16, 8000, 2) + std::string("data\x10\x00", 6))},
        {"not WAVE", std::string(good).replace(8, 4, "AVI ")},
        {"no format", riff(chunk("data", data))},
        {"no data", riff(format(1, 1, 16, 8000, 2))},
        {"format too short", riff(chunk("fmt ", "\x01\x00\x01\x00") + chunk("data", data))},
        {"float samples", riff(format(3, 1, 32, 8000, 4) + chunk("data", data))},
        {"24 bits", riff(format(1, 1, 24, 8000, 3) + chunk("data", data))},
        {"three channels", riff(format(1, 3, 16, 8000, 6) + chunk("data", data))},
        {"no channels", riff(format(1, 0, 16, 8000, 0) + chunk("data", data))},
        {"rate 0", riff(format(1, 1, 16, 0, 2) + chunk("data", data))},
        {"wrong block align", riff(format(1, 2, 16, 8000, 2) + chunk("data", data))},
        {"MP3 inside RIFF", riff(format(0x55, 1, 16, 8000, 2) + chunk("data", data))},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(parse(bytes)) << what;
    }
}

} // namespace
