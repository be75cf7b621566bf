/*
 * Computes two sounds and saves them in the installation folder, the music as MP3 and the press
 * sound as WAV. The music is a list of timed notes handed to the jingle synthesiser; the press
 * sound is built sample by sample. An exception ends the writing at the first failure.
 */
#include "tools/content/DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double beat = 0.18; // seconds
constexpr double finalChordSeconds = 0.6;

void check(bool ok, const std::filesystem::path& path) {
    if (!ok) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

std::vector<JingleNote> DemoSounds::splashTune() {
    struct Step {
        int semitone;
        int beats;
    };
    const Step steps[] = {{0, 1}, {4, 1}, {7, 1}, {12, 2}, {9, 1}, {7, 1}, {9, 1}, {11, 1}};
    std::vector<JingleNote> notes;
    double t = 0;
    for (const Step& step : steps) {
        notes.push_back({step.semitone, t, step.beats * beat});
        // The nine beats end at 9 × 0.18 = 1.62 s, where both chord notes start.
        t += step.beats * beat;
    }
    // The last chord: octave and fifth together.
    notes.push_back({12, t, finalChordSeconds});
    notes.push_back({7, t, finalChordSeconds});
    return notes;
}

std::vector<std::int16_t> DemoSounds::splashMusic() {
    return synthesise(splashTune(), splashBaseNote);
}

std::vector<std::int16_t> DemoSounds::pressSound() {
    const auto count = static_cast<std::size_t>(pressSeconds * jingleSampleRate);
    std::vector<std::int16_t> samples(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / jingleSampleRate;
        // The pitch glides up quickly (the "bl-" of the bloop) and settles.
        const double frequency = 420 + 380 * (1 - std::exp(-t * 45));
        // Summing the phase keeps the wave unbroken while the pitch glides from 420 towards 800
        // Hz.
        phase += 2 * pi * frequency / jingleSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        // Fades the last 12 ms almost to zero, so that the end does not click.
        const double release = std::min(1.0, double(count - i) / (0.012 * jingleSampleRate));
        const double envelope = attack * std::exp(-t * 38) * release;
        const double wave = std::sin(phase) + 0.15 * std::sin(2 * phase);
        // The wave stays within 1.15 × 0.28 = 0.322; the clamp protects the 16-bit cast if those
        // factors grow.
        samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(wave * envelope * 0.28, -1.0, 1.0) * 32767));
    }
    return samples;
}

void DemoSounds::write(const std::filesystem::path& installation) {
    const std::filesystem::path music = installation / splashMusicFile;
    check(writeMp3(music.string(), splashMusic()), music);
    const std::filesystem::path press = installation / pressSoundFile;
    check(writeWav(press.string(), pressSound()), press);
}
