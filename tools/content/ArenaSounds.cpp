#include "tools/content/ArenaSounds.h"

#include "tools/content/ArenaMusic.h"
#include "tools/content/Jingle.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double effectPeak = 0.9; // of full scale: loud, with room for rounding
constexpr double loopPeak = 0.6;   // heard under the effects
constexpr double fadeSeconds = 0.005;

// A sine oscillator whose frequency may change from sample to sample without a jump.
class Oscillator {
public:
    explicit Oscillator(double rate) : m_rate(rate) {}
    // Advances one sample at frequency; returns the phase.
    double next(double frequency) {
        const double phase = m_phase;
        m_phase = std::fmod(m_phase + 2 * pi * frequency / m_rate, 2 * pi);
        return phase;
    }

private:
    double m_rate;
    double m_phase {0};
};

// The same white noise on every run (a fixed linear congruential sequence), optionally softened
// by a one-pole low-pass filter.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    double white() {
        m_state = m_state * 1664525u + 1013904223u;
        return double(m_state >> 8) / double(1u << 24) * 2 - 1;
    }
    // smoothing in [0, 1): 0 passes the noise as it is, near 1 leaves a rumble.
    double filtered(double smoothing) {
        m_low = smoothing * m_low + (1 - smoothing) * white();
        return m_low;
    }

private:
    std::uint32_t m_state;
    double m_low {0};
};

// A tone of the fundamental plus odd harmonics at 1/k (a softened square) up to count.
double softSquare(double phase, int count) {
    double v = 0;
    for (int k = 1; k <= count; k += 2) {
        v += std::sin(k * phase) / k;
    }
    return v;
}

double rise(double t, double seconds) {
    return std::min(1.0, t / seconds);
}

// One channel, seconds long at rate, each sample from the function of its time.
std::vector<double> render(double seconds, int rate, const std::function<double(double)>& sample) {
    std::vector<double> mix(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < mix.size(); ++i) {
        mix[i] = sample(double(i) / rate);
    }
    return mix;
}

// Interleaved frames faded in and out over fade seconds, so neither end clicks, then scaled so the
// loudest sample reaches peak.
std::vector<std::int16_t> finish(std::vector<double> mix, int channels, int rate, double peak,
                                 double fade = fadeSeconds) {
    const std::size_t frames = mix.size() / static_cast<std::size_t>(channels);
    const double fadeFrames = std::max(1.0, fade * rate);
    double loudest = 1e-9;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const std::size_t frame = i / static_cast<std::size_t>(channels);
        mix[i] *= std::min({1.0, double(frame) / fadeFrames, double(frames - 1 - frame) / fadeFrames});
        loudest = std::max(loudest, std::abs(mix[i]));
    }
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(mix[i] / loudest * peak * 32767));
    }
    return out;
}

ArenaSounds::Sound mono(std::string name, int rate, int bits, const std::vector<double>& mix,
                        double fade = fadeSeconds) {
    return {std::move(name), 1, rate, bits, finish(mix, 1, rate, effectPeak, fade)};
}

constexpr int rate = jingleSampleRate;

ArenaSounds::Sound missileFired() {
    Oscillator osc(rate);
    const double f = ArenaSounds::missileFiredHz;
    const auto mix = render(0.25, rate, [&](double) {
        const double phase = osc.next(f);
        return std::sin(phase) + 0.1 * std::sin(2 * phase);
    });
    return mono("MissileFired.wav", rate, 16, mix, 0.010);
}

// A hollow "bonk": the pitch drops fast after a soft knock.
ArenaSounds::Sound missileHitWubNoWin() {
    Oscillator osc(rate);
    Noise noise(7);
    const auto mix = render(0.3, rate, [&](double t) {
        const double phase = osc.next(170 + 230 * std::exp(-t * 25));
        const double tone = (std::sin(phase) + 0.3 * std::sin(2 * phase)) * std::exp(-t * 9);
        return tone + 0.5 * noise.filtered(0.6) * std::exp(-t * 120);
    });
    return mono("MissileHitWubNoWin.wav", rate, 16, mix);
}

// A bright "ding-ding" up a fifth.
ArenaSounds::Sound missileHitWubWin() {
    Oscillator low(rate);
    Oscillator high(rate);
    const auto mix = render(0.45, rate, [&](double t) {
        const double a = low.next(784);
        const double b = high.next(1175);
        const double first = (std::sin(a) + 0.25 * std::sin(2 * a)) * rise(t, 0.003) * std::exp(-t * 14);
        const double u = t - 0.1;
        const double second =
            u < 0 ? 0 : (std::sin(b) + 0.25 * std::sin(2 * b)) * rise(u, 0.003) * std::exp(-u * 7);
        return first + second;
    });
    return mono("MissileHitWubWin.wav", rate, 16, mix);
}

// A quick arpeggio up the major chord: something joined the cockpit.
ArenaSounds::Sound cockpitAddWub() {
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    std::vector<Oscillator> osc(4, Oscillator(rate));
    const auto mix = render(0.5, rate, [&](double t) {
        double v = 0;
        for (std::size_t n = 0; n < 4; ++n) {
            const double phase = osc[n].next(notes[n]);
            const double u = t - 0.07 * double(n);
            if (u >= 0) {
                v += std::sin(phase) * rise(u, 0.002) * std::exp(-u * (n == 3 ? 7 : 16));
            }
        }
        return v;
    });
    return mono("CockpitAddWub.wav", rate, 16, mix);
}

// A dull thud with a puff of grit.
ArenaSounds::Sound missileHitObstacle() {
    Oscillator osc(rate);
    Noise noise(11);
    const auto mix = render(0.3, rate, [&](double t) {
        const double thump = std::sin(osc.next(55 + 95 * std::exp(-t * 30))) * std::exp(-t * 14);
        return thump + 0.7 * noise.filtered(0.85) * std::exp(-t * 18);
    });
    return mono("MissileHitObstacle.wav", rate, 16, mix);
}

// A springy "boing": the pitch wobbles and settles.
ArenaSounds::Sound meBumpObstacle() {
    Oscillator osc(rate);
    const auto mix = render(0.35, rate, [&](double t) {
        const double f = 210 * (1 + 0.3 * std::exp(-t * 7) * std::sin(2 * pi * 14 * t));
        const double phase = osc.next(f);
        return (std::sin(phase) + 0.2 * std::sin(2 * phase)) * rise(t, 0.004) * std::exp(-t * 6);
    });
    return mono("MeBumpObstacle.wav", rate, 16, mix);
}

// A rubber toy's squeak: a short upward "boop".
ArenaSounds::Sound meBumpWub() {
    Oscillator osc(rate);
    const auto mix = render(0.15, rate, [&](double t) {
        const double phase = osc.next(480 + 260 * (1 - std::exp(-t * 30)));
        return (std::sin(phase) + 0.3 * std::sin(2 * phase)) * rise(t, 0.01) * std::exp(-t * 12);
    });
    return mono("MeBumpWub.wav", rate, 16, mix);
}

// A rising "whoop" over two octaves with a little vibrato.
ArenaSounds::Sound meCaptureWub() {
    constexpr double seconds = 0.55;
    Oscillator osc(rate);
    const auto mix = render(seconds, rate, [&](double t) {
        const double f = 300 * std::pow(2.0, 2 * t / seconds) * (1 + 0.03 * std::sin(2 * pi * 12 * t));
        const double phase = osc.next(f);
        return (std::sin(phase) + 0.2 * std::sin(2 * phase)) * rise(t, 0.02) * rise(seconds - t, 0.08);
    });
    return mono("MeCaptureWub.wav", rate, 16, mix);
}

// The edge of the world: a low electric "zzt" that trembles.
ArenaSounds::Sound meBumpWorldBorder() {
    Oscillator osc(rate);
    const auto mix = render(0.3, rate, [&](double t) {
        const double tremble = 0.6 + 0.4 * std::sin(2 * pi * 30 * t);
        return softSquare(osc.next(98), 9) * tremble * std::exp(-t * 7);
    });
    return mono("MeBumpWorldBorder.wav", rate, 16, mix);
}

// Let go: a gliding "wheee" downwards.
ArenaSounds::Sound wubReleased() {
    Oscillator osc(rate);
    const auto mix = render(0.35, rate, [&](double t) {
        const double phase = osc.next(220 + 520 * std::exp(-t * 8));
        return (std::sin(phase) + 0.25 * std::sin(2 * phase)) * rise(t, 0.01) * std::exp(-t * 5);
    });
    return mono("WubReleased.wav", rate, 16, mix);
}

// A bang that darkens as it dies away, over a rumble.
ArenaSounds::Sound xplodeWeapon() {
    Oscillator osc(rate);
    Noise noise(23);
    const auto mix = render(0.8, rate, [&](double t) {
        const double smoothing = std::min(0.97, 0.5 + t);
        const double crack = noise.filtered(smoothing) * (1 + 2 * t) * std::exp(-t * 5);
        const double rumble = std::sin(osc.next(45 + 30 * std::exp(-t * 10))) * std::exp(-t * 4);
        return rise(t, 0.003) * (crack + 0.6 * rumble);
    });
    return mono("XplodeWeapon.wav", rate, 16, mix, 0.03);
}

// A toy ray gun's "pew".
ArenaSounds::Sound laserShot() {
    Oscillator osc(rate);
    const auto mix = render(0.22, rate, [&](double t) {
        return softSquare(osc.next(320 + 1700 * std::exp(-t * 20)), 3) * std::exp(-t * 8);
    });
    return mono("LaserShot.wav", rate, 16, mix);
}

// Rat-a-tat: six short shots.
ArenaSounds::Sound machineGun() {
    constexpr double interval = 0.075;
    Noise noise(31);
    const auto mix = render(0.5, rate, [&](double t) {
        const double u = std::fmod(t, interval);
        const int shot = static_cast<int>(t / interval);
        if (shot >= 6) {
            return 0.0;
        }
        const double snap = noise.filtered(0.3) * std::exp(-u * 70);
        const double thump = std::sin(2 * pi * 90 * u) * std::exp(-u * 40);
        return rise(u, 0.001) * (snap + 0.7 * thump);
    });
    return mono("MachineGun.wav", rate, 16, mix);
}

// A humming buzz with sparks crackling over it.
ArenaSounds::Sound electric() {
    Oscillator osc(rate);
    Noise noise(41);
    const double sparks[] = {0.04, 0.13, 0.19, 0.31, 0.38, 0.47};
    const auto mix = render(0.6, rate, [&](double t) {
        const double phase = osc.next(120);
        double buzz = 0;
        for (int k = 1; k <= 10; ++k) {
            buzz += std::sin(k * phase) / k; // a sawtooth's hum
        }
        double crackle = 0;
        for (const double at : sparks) {
            if (t >= at) {
                crackle += std::exp(-(t - at) * 90);
            }
        }
        const double wobble = 0.7 + 0.3 * std::sin(2 * pi * 25 * t);
        return 0.45 * buzz * wobble * rise(t, 0.02) + crackle * noise.white();
    });
    return mono("Electric.wav", rate, 16, mix, 0.02);
}

// A whoosh that brightens as it speeds up, with a rising engine note under it.
ArenaSounds::Sound nitro() {
    constexpr double seconds = 0.7;
    Oscillator osc(rate);
    Noise noise(53);
    const auto mix = render(seconds, rate, [&](double t) {
        const double swell = std::sin(pi * t / seconds);
        const double air = noise.filtered(0.95 - 0.6 * t / seconds);
        const double engine = softSquare(osc.next(150 + 300 * t / seconds), 5);
        return swell * (air * 2.5 + 0.35 * engine);
    });
    return mono("Nitro.wav", rate, 16, mix, 0.02);
}

// A shimmering chord, a little apart in the two ears.
ArenaSounds::Sound shield() {
    constexpr double seconds = 0.6;
    const double chord[] = {523.25, 783.99, 1046.5};
    std::vector<Oscillator> left(3, Oscillator(rate));
    std::vector<Oscillator> right(3, Oscillator(rate));
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<double> mix(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double envelope = rise(t, 0.05) * rise(seconds - t, 0.2);
        double l = 0;
        double r = 0;
        for (std::size_t n = 0; n < 3; ++n) {
            l += std::sin(left[n].next(chord[n] - 3));
            r += std::sin(right[n].next(chord[n] + 3));
        }
        const double shimmer = 2 * pi * 8 * t;
        mix[2 * i] = l * envelope * (0.75 + 0.25 * std::sin(shimmer));
        mix[2 * i + 1] = r * envelope * (0.75 + 0.25 * std::cos(shimmer));
    }
    return {"Shield.wav", 2, rate, 16, finish(mix, 2, rate, effectPeak)};
}

// Three quick radar beeps: it has found its target.
ArenaSounds::Sound homingMissile() {
    Oscillator osc(rate);
    const auto mix = render(0.45, rate, [&](double t) {
        const double phase = osc.next(1244.5);
        const double u = std::fmod(t, 0.15);
        const double gate = rise(u, 0.005) * rise(0.08 - u, 0.005);
        return u < 0.08 ? softSquare(phase, 3) * gate : 0.0;
    });
    return mono("HomingMissile.wav", rate, 16, mix);
}

// A tyre's squeal sliding down, with some grit.
ArenaSounds::Sound brakes() {
    constexpr double seconds = 0.5;
    Oscillator osc(rate);
    Noise noise(61);
    const auto mix = render(seconds, rate, [&](double t) {
        const double f = (1900 - 500 * t / seconds) * (1 + 0.02 * std::sin(2 * pi * 30 * t));
        const double phase = osc.next(f);
        const double squeal = std::sin(phase) + 0.4 * std::sin(2 * phase);
        return (squeal + 0.3 * noise.white()) * rise(t, 0.02) * std::exp(-t * 2);
    });
    return mono("brakes.wav", rate, 16, mix, 0.03);
}

// A computer's "bleep-bloop", stored with 8 bits at half the rate like an old console's chirp.
ArenaSounds::Sound messageBits() {
    constexpr int lowRate = rate / 2;
    Oscillator osc(lowRate);
    const auto mix = render(0.2, lowRate, [&](double t) {
        if (t < 0.08) {
            return softSquare(osc.next(1568), 3) * rise(t, 0.004) * rise(0.08 - t, 0.004);
        }
        const double u = t - 0.095;
        return u < 0 ? 0.0 : std::sin(osc.next(2093)) * rise(u, 0.004);
    });
    return mono("messageBits.wav", lowRate, 8, mix);
}

// A bright "bling": two high bell partials struck together, the upper one a fifth above and
// ringing a little longer, with a faint shimmer.
ArenaSounds::Sound bonusSelected() {
    Oscillator low(rate);
    Oscillator high(rate);
    Oscillator bell(rate);
    const auto mix = render(0.45, rate, [&](double t) {
        const double strike = rise(t, 0.002);
        const double first = std::sin(low.next(1568.0)) * std::exp(-t * 9);
        const double second = std::sin(high.next(2349.3)) * std::exp(-t * 6);
        const double overtone = 0.3 * std::sin(bell.next(4186.0)) * std::exp(-t * 20);
        const double shimmer = 0.85 + 0.15 * std::sin(2 * pi * 11 * t);
        return strike * shimmer * (first + 0.8 * second + overtone);
    });
    return mono("bonusSelected.wav", rate, 16, mix, 0.01);
}

} // namespace

std::vector<ArenaSounds::Sound> ArenaSounds::effects() {
    return {
        missileFired(),   missileHitWubNoWin(), missileHitWubWin(), cockpitAddWub(),     missileHitObstacle(),
        meBumpObstacle(), meBumpWub(),          meCaptureWub(),     meBumpWorldBorder(), wubReleased(),
        xplodeWeapon(),   laserShot(),          machineGun(),       electric(),          nitro(),
        shield(),         homingMissile(),      brakes(),           messageBits(),       bonusSelected()};
}

ArenaSounds::Sound ArenaSounds::demoLoop() {
    constexpr double beat = 0.3;
    // Sixteen beats; the last notes end a jingle's tail (the length of no notes) before the loop
    // does, so it rings out and starts again on the beat.
    const double lastEnd = 16 * beat - lengthInSeconds({});
    struct Step {
        int semitone;
        double beats;
    };
    const Step tune[] = {{4, 1}, {7, 1}, {9, 1}, {7, 1}, {4, 2}, {2, 1}, {0, 1},
                         {2, 1}, {4, 1}, {7, 1}, {4, 1}, {2, 2}, {0, 2}};
    std::vector<JingleNote> melody;
    double at = 0;
    for (const Step& step : tune) {
        melody.push_back({step.semitone, at, std::min(step.beats * beat, lastEnd - at)});
        at += step.beats * beat;
    }
    std::vector<JingleNote> chords;
    const int roots[] = {0, 5, 7, 0};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4 * beat;
        const double duration = std::min(4 * beat, lastEnd - start);
        chords.push_back({roots[bar], start, duration});
        chords.push_back({roots[bar] + 7, start, duration});
    }
    const auto high = synthesise(melody, 72);
    const auto low = synthesise(chords, 48);
    const std::size_t frames = std::min(high.size(), low.size());
    std::vector<double> mix(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        mix[2 * i] = 0.7 * high[i] + 0.3 * low[i];
        mix[2 * i + 1] = 0.3 * high[i] + 0.7 * low[i];
    }
    return {loopFile, 2, jingleSampleRate, 16, finish(mix, 2, jingleSampleRate, loopPeak)};
}

void ArenaSounds::write(const std::filesystem::path& installation) {
    const std::filesystem::path folder = installation / ArenaMusic::gameFolder / ArenaMusic::soundsFolder;
    std::filesystem::create_directories(folder);
    auto sounds = effects();
    sounds.push_back(demoLoop());
    for (const Sound& sound : sounds) {
        const std::filesystem::path path = folder / sound.file;
        if (!writeWav(path.string(), sound.samples, sound.channels, sound.sampleRate, sound.bitsPerSample)) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
}
