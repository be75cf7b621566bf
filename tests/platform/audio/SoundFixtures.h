/*
 * Builds test sounds in memory and measures signals, all in header-only functions. Signals are
 * vectors of doubles between -1 and 1; waveFile turns one into a complete file by way of fmtChunk,
 * pcmBytes, chunk and riff, which append their numbers with put16 and put32. The smaller builders
 * can also be combined by hand to make odd or broken files.
 */
#pragma once
// Generated sounds for the audio tests: sine tones written as WAV (or MP3) bytes, and the
// measures that find them again in what the device wrote.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#ifdef DEDU_HAVE_LAME
#include <lame/lame.h>
#endif

namespace soundfixtures {

constexpr double pi = 3.14159265358979323846;

// The sample count is truncated to a whole number, and the tone starts at phase zero.
inline std::vector<double> sine(double frequency, int rate, double seconds, double amplitude) {
    std::vector<double> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2.0 * pi * frequency * static_cast<double>(i) / rate);
    }
    return samples;
}

// Writes the low byte first, as RIFF requires on any host: 0x0102 becomes 02 01. Higher bits are
// dropped.
inline void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The PCM sample bytes of a tone, every channel carrying the same signal.
inline std::string pcmBytes(const std::vector<double>& signal, int channels, int bits) {
    std::string out;
    for (const double value : signal) {
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128: 0.5 gives 191.5, rounded to
                // 192, and -0.5 gives 65.
                out += static_cast<char>(static_cast<std::uint8_t>(std::lround(128.0 + value * 127.0)));
            } else {
                // 16-bit samples are signed: -0.5 rounds to -16384, whose two's complement 0xC000
                // is stored as 00 C0.
                put16(out,
                      static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767.0))));
            }
        }
    }
    return out;
}

// Writes a plain PCM format with tag 1 and a 16-byte body. Stereo 16-bit at 8000 Hz gives 32000
// bytes per second and a block of 4 bytes.
inline std::string fmtChunk(int channels, int bits, int rate) {
    std::string out = "fmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<unsigned>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(out, static_cast<unsigned>(channels * bits / 8));
    put16(out, static_cast<unsigned>(bits));
    return out;
}

inline std::string chunk(const std::string& tag, const std::string& body) {
    std::string out = tag;
    put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    // RIFF chunks start at even offsets. The pad byte is not counted in the size: "abc" is stored
    // with size 3 but takes four bytes.
    if (body.size() % 2 != 0) {
        out += '\0';
    }
    return out;
}

// A RIFF file around the given chunks, with a correct RIFF size.
inline std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The size counts the four bytes of "WAVE" and the chunks, but not the eight bytes of "RIFF"
    // and the size itself.
    put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

inline std::string waveFile(const std::vector<double>& signal, int channels, int bits, int rate) {
    return riff(fmtChunk(channels, bits, rate) + chunk("data", pcmBytes(signal, channels, bits)));
}

// Power of one frequency in a signal (Goertzel), normalised by the length.
inline double toneEnergy(const std::vector<double>& signal, double frequency, int rate) {
    const double coefficient = 2.0 * std::cos(2.0 * pi * frequency / rate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const double value : signal) {
        const double current = value + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // Dividing by the squared length makes runs of different lengths comparable: a long sine of
    // amplitude 0.5 measured at its own frequency gives about 0.25 / 4 = 0.0625. The signal must
    // not be empty, or this is 0 / 0.
    return power / static_cast<double>(signal.size() * signal.size());
}

inline double rms(const std::vector<double>& signal) {
    double sum = 0.0;
    for (const double value : signal) {
        sum += value * value;
    }
    return signal.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

#ifdef DEDU_HAVE_LAME
// A mono MP3 of the signal.
inline std::string mp3File(const std::vector<double>& signal, int rate) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_quality(lame, 5);
    lame_init_params(lame);
    std::vector<short> pcm;
    for (const double value : signal) {
        pcm.push_back(static_cast<short>(std::lround(value * 32767.0)));
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
    // flush.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 * 2);
    int size = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                                  static_cast<int>(out.size()));
    // The encoder holds back samples until a frame is full, so the flush must follow and append
    // after the bytes already written.
    size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    lame_close(lame);
    return std::string(out.begin(), out.begin() + size);
}
#endif

} // namespace soundfixtures
