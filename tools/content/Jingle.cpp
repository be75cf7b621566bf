/*
 * Builds short tunes as lists of notes, mixes them into 16-bit samples and stores these as WAV or
 * MP3. The notes from jingleFor() go to synthesise(), which adds the base note and sizes its
 * buffer with lengthInSeconds(); the samples then go to one of the writers. Samples come from
 * formulas alone, so equal notes and base give equal sound. The writers report failure by
 * returning false.
 */
#include "tools/content/Jingle.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double tail = 0.25; // seconds the last note rings on

// Writes the low byte first, as RIFF files require, whatever the byte order of the machine.
void put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::vector<JingleNote> jingleFor(int number) {
    // Five small tunes in a major scale; each character type takes one.
    static const std::vector<std::vector<int>> tunes = {
        {0, 4, 7, 12}, {7, 4, 0, 4, 7}, {0, 2, 4, 7, 4}, {12, 7, 9, 12}, {0, 7, 4, 12, 12}};
    // The remainder keeps the index within the five tunes: number 7 takes the tune at index 2.
    const std::vector<int>& tune = tunes[static_cast<std::size_t>(number) % tunes.size()];
    std::vector<JingleNote> notes;
    double t = 0;
    for (std::size_t i = 0; i < tune.size(); ++i) {
        // The last note is held longer. A tune of four notes lasts 3 × 0.16 + 0.4 = 0.88 seconds,
        // before the ring.
        const double duration = i + 1 == tune.size() ? 0.4 : 0.16;
        notes.push_back({tune[i], t, duration});
        t += duration;
    }
    return notes;
}

// Takes the latest end of all notes, so they may overlap or come in any order. An empty list still
// gives the 0.25 seconds of ring.
double lengthInSeconds(const std::vector<JingleNote>& notes) {
    double end = 0;
    for (const JingleNote& n : notes) {
        end = std::max(end, n.start + n.duration);
    }
    return end + tail;
}

std::vector<std::int16_t> synthesise(const std::vector<JingleNote>& notes, int baseMidiNote) {
    const auto count = static_cast<std::size_t>(lengthInSeconds(notes) * jingleSampleRate);
    std::vector<double> mixBuffer(count, 0.0);
    for (const JingleNote& n : notes) {
        // MIDI note 69 is 440 Hz and twelve semitones double the frequency: base 60 with semitone
        // 12 is note 72, about 523 Hz.
        const double frequency = 440.0 * std::pow(2.0, (baseMidiNote + n.semitone - 69) / 12.0);
        const auto first = static_cast<std::size_t>(n.start * jingleSampleRate);
        // Each note sounds on past its duration, into the notes after it; the limit keeps the last
        // one inside the buffer.
        const auto last =
            std::min(count, static_cast<std::size_t>((n.start + n.duration + tail) * jingleSampleRate));
        for (std::size_t i = first; i < last; ++i) {
            const double t = double(i - first) / jingleSampleRate;
            // A quick attack, then a bell-like decay; a soft octave overtone.
            const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 6.0);
            mixBuffer[i] +=
                envelope * (std::sin(2 * pi * frequency * t) + 0.3 * std::sin(4 * pi * frequency * t));
        }
    }
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Fade the very end to silence to avoid a click.
        const double fade = std::min(1.0, double(count - i) / (0.02 * jingleSampleRate));
        // One note stays below 1.3 before scaling, so even two at full level reach no more than
        // 0.91. The clamp catches denser overlaps, which would not fit 16 bits.
        samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(mixBuffer[i] * fade * 0.35, -1.0, 1.0) * 32767));
    }
    return samples;
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    return writeWav(path, samples, 1, jingleSampleRate, 16);
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int sampleRate,
              int bitsPerSample) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto bytesPerSample = static_cast<std::uint32_t>(bitsPerSample / 8);
    const auto blockAlign = static_cast<std::uint32_t>(channels) * bytesPerSample;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    out.write("RIFF", 4);
    // This size counts everything after itself, including the padding byte, whereas the data
    // chunk's own size leaves the padding out. Three 8-bit mono samples give 40 here and 3 there.
    put(out, 36 + dataBytes + dataBytes % 2, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    put(out, blockAlign, 2);
    put(out, static_cast<std::uint32_t>(bitsPerSample), 2);
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (const std::int16_t s : samples) {
        // Adding 32768 makes the sample unsigned and 128 rounds it before the low byte is dropped.
        // Silence gives 32896 >> 8 = 128; 32767 would give 256 and is clamped to 255.
        if (bitsPerSample == 8) {
            // Unsigned, silence at 128.
            put(out, static_cast<std::uint32_t>(std::clamp((int(s) + 32768 + 128) >> 8, 0, 255)), 1);
        } else {
            put(out, static_cast<std::uint16_t>(s), 2);
        }
    }
    if (dataBytes % 2 != 0) {
        out.put(0); // chunks are padded to an even size
    }
    return static_cast<bool>(out);
}

bool writeMp3(const std::string& path, const std::vector<std::int16_t>& samples) {
    lame_global_flags* lame = lame_init();
    if (lame == nullptr) {
        return false;
    }
    lame_set_in_samplerate(lame, jingleSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 0);
    // The settings above take effect here, so they must be made before this call.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // This is the worst-case output size LAME documents: 1.25 bytes per sample plus 7200.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200);
    std::vector<short> pcm(samples.begin(), samples.end());
    const int encoded = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                           buffer.data(), static_cast<int>(buffer.size()));
    if (encoded < 0) {
        lame_close(lame);
        return false;
    }
    // The encoder holds back samples until a frame is full. Flushing appends those last frames
    // behind the bytes already written; without it the end of the sound would be missing.
    const int flushed =
        lame_encode_flush(lame, buffer.data() + encoded, static_cast<int>(buffer.size()) - encoded);
    lame_close(lame);
    if (flushed < 0) {
        return false;
    }
    // The file is opened only once encoding has succeeded, so an encoder error does not truncate
    // an existing one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(buffer.data()), encoded + flushed);
    return static_cast<bool>(out);
}
