/*
 * Synthesises the arena's looping background tunes and the capture fanfare as 16-bit samples and
 * saves them as MP3 files. Each tune is a score of tempo, chords, melody and bass style, and its
 * notes sit on a grid of whole samples per eighth, so that all parts share the same bar lines. The
 * parts add their voices into one mixing buffer, which is scaled to a chosen peak after the last
 * note is in. For the tunes that buffer wraps, so tails past the end sound over the start; the
 * fanfare's buffer cuts them off and fades out.
 */
#include "tools/content/ArenaMusic.h"

#include "tools/content/GaplessMp3.h"
#include "tools/content/Jingle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rate = jingleSampleRate;

// Heard under the game's effects: the loops peak lower than the fanfare.
constexpr double backgroundPeak = 0.55;
constexpr double fanfarePeak = 0.8;
constexpr double fanfareSeconds = 1.5;

enum class Voice { Bell, Pluck, Bass, Kick, Hat };

// A melody note or rest (semitone below -24) lasting some eighths.
struct Step {
    int semitone;
    int eighths;
};
// Marks silence in a melody. background() compares with this very value, so a pause has to be
// written as rest; its eighths still count towards the bar.
constexpr int rest = -99;

struct Chord {
    int root; // semitones above the key
    bool minor;
};

enum class BassLine {
    OomPah,  // root and fifth on the beats
    Octaves, // root low and high on every eighth: the busiest
    Rocking, // root, third, fifth, third
};

// One tune. chords needs an entry for each of facts.bars, as the bar number indexes it unchecked,
// and the melody's eighths must add up to bars * 8.
struct Score {
    ArenaMusic::TuneFacts facts;
    std::vector<Chord> chords; // one a bar
    std::vector<Step> melody;
    BassLine bass;
    bool hatOnEveryEighth;
};

// Equal temperament around note 69 at 440 Hz: 12 notes up double the frequency, so note 60 gives
// 440 * 2^(-9/12), about 261.6 Hz.
double midiFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The same noise on every run: a fixed linear congruential sequence.
const std::vector<double>& noise() {
    static const std::vector<double> table = [] {
        // A tenth of a second outlasts the hat, which addDrums() lets sound for 0.03 + 0.06 = 0.09
        // s.
        std::vector<double> values(static_cast<std::size_t>(0.1 * rate));
        std::uint32_t state = 12345;
        double previous = 0;
        for (double& v : values) {
            // The generator relies on unsigned arithmetic wrapping modulo 2^32. Its low bits
            // repeat quickly, so the next line drops eight of them and maps the other 24 to the
            // range from -1 to just under 1.
            state = state * 1664525u + 1013904223u;
            const double white = double(state >> 8) / double(1u << 24) * 2 - 1;
            v = white - previous; // high-passed: a tick, not a rumble
            previous = white;
        }
        return values;
    }();
    return table;
}

// How long a voice rings on after its note ends.
double ringSeconds(Voice voice) {
    // Mixer::add() stops a note dead after this time, so the decay in voiceSample() must have all
    // but silenced it by then: a bell's release is down to exp(-14 * 0.5), about 0.0009.
    switch (voice) {
    case Voice::Bell:
        return 0.5;
    case Voice::Pluck:
    case Voice::Bass:
        return 0.3;
    case Voice::Kick:
        return 0.15;
    case Voice::Hat:
        return 0.06;
    }
    return 0;
}

// One sample of a note, t seconds after its start. Bell, pluck and bass combine a short linear
// attack, which avoids a click, with a steady decay and a faster one that sets in once t passes
// duration. Kick and hat ignore frequency and duration, so their callers pass a frequency of 0.
double voiceSample(Voice voice, double t, double frequency, double duration) {
    const double released = t > duration ? t - duration : 0;
    switch (voice) {
    case Voice::Bell: {
        const double envelope = std::min(1.0, t / 0.008) * std::exp(-t * 3.0) * std::exp(-released * 14);
        const double x = 2 * pi * frequency * t;
        return envelope * (std::sin(x) + 0.3 * std::sin(2 * x) + 0.08 * std::sin(3 * x));
    }
    case Voice::Pluck: {
        // A marimba's bar: the fundamental and a quickly fading fourth partial.
        const double envelope = std::min(1.0, t / 0.003) * std::exp(-t * 14) * std::exp(-released * 20);
        const double x = 2 * pi * frequency * t;
        return envelope * (std::sin(x) + 0.12 * std::exp(-t * 30) * std::sin(4 * x));
    }
    case Voice::Bass: {
        // Overtones keep it audible on small speakers.
        const double envelope = std::min(1.0, t / 0.006) * std::exp(-t * 2.5) * std::exp(-released * 25);
        const double x = 2 * pi * frequency * t;
        return envelope * (std::sin(x) + 0.35 * std::sin(2 * x) + 0.12 * std::sin(3 * x));
    }
    case Voice::Kick: {
        // A soft thump whose pitch falls from 120 Hz to 50 Hz.
        const double phase = 2 * pi * (50 * t + 70.0 / 30 * (1 - std::exp(-t * 30)));
        // The phase above is the integral of the falling pitch 50 + 70 * exp(-30 t); multiplying
        // that pitch by t instead would make the sweep fall too far.
        return std::min(1.0, t / 0.002) * std::exp(-t * 22) * std::sin(phase);
    }
    case Voice::Hat: {
        const std::vector<double>& table = noise();
        const auto i = std::min(table.size() - 1, static_cast<std::size_t>(t * rate));
        return std::exp(-t * 70) * table[i];
    }
    }
    return 0;
}

// Notes mixed into a buffer; with wrap set, what rings past the end goes on at the start.
class Mixer {
public:
    Mixer(std::size_t count, bool wrap) : m_mix(count, 0.0), m_wrap(wrap) {}

    // start counts samples, duration and the ring time seconds. Notes are summed, so the total may
    // exceed 1 until samples() scales it.
    void add(Voice voice, std::size_t start, double frequency, double duration, double gain) {
        const auto length = static_cast<std::size_t>((duration + ringSeconds(voice)) * rate);
        for (std::size_t i = 0; i < length; ++i) {
            std::size_t at = start + i;
            if (at >= m_mix.size()) {
                if (!m_wrap) {
                    break;
                }
                at %= m_mix.size();
            }
            m_mix[at] += gain * voiceSample(voice, double(i) / rate, frequency, duration);
        }
    }

    // Scaled so the loudest sample reaches peak (of full scale); the last fadeSeconds fade out.
    std::vector<std::int16_t> samples(double peak, double fadeSeconds) const {
        // Above zero, so that a silent buffer yields zeros instead of a division by zero.
        double loudest = 1e-9;
        for (const double v : m_mix) {
            loudest = std::max(loudest, std::abs(v));
        }
        const double fadeSamples = std::max(1.0, fadeSeconds * rate);
        std::vector<std::int16_t> out(m_mix.size());
        for (std::size_t i = 0; i < m_mix.size(); ++i) {
            // The last sample still has a gain of 1 / fadeSamples. Without a fade the gain stays 1
            // to the end, as a loop needs.
            const double fade = fadeSeconds > 0 ? std::min(1.0, double(m_mix.size() - i) / fadeSamples) : 1.0;
            // Fits 16 bits as long as peak is at most 1: a peak of 0.55 puts the loudest sample at
            // 18022.
            out[i] = static_cast<std::int16_t>(std::lround(m_mix[i] / loudest * peak * fade * 32767));
        }
        return out;
    }

private:
    std::vector<double> m_mix;
    bool m_wrap;
};

// Three eight-bar tunes; each last bar sits on the dominant and its melody steps down into the
// first note, so the loop's end leads back to its start.
const Score& score(int number) {
    static const std::array<Score, ArenaMusic::backgroundCount> scores = {{
        // C major, a skipping march.
        {{60, 120, 8},
         {{0, false}, {5, false}, {7, false}, {0, false}, {9, true}, {5, false}, {2, true}, {7, false}},
         {{0, 1},  {4, 1},  {7, 2},  {4, 1},    {7, 1},  {12, 2}, //
          {9, 2},  {5, 1},  {9, 1},  {12, 2},   {9, 2},           //
          {7, 1},  {11, 1}, {14, 2}, {11, 1},   {7, 1},  {5, 2},  //
          {4, 3},  {2, 1},  {0, 2},  {rest, 2},                   //
          {9, 1},  {12, 1}, {16, 2}, {12, 1},   {9, 1},  {12, 2}, //
          {9, 2},  {5, 1},  {7, 1},  {9, 2},    {12, 2},          //
          {14, 2}, {12, 1}, {9, 1},  {5, 2},    {9, 2},           //
          {14, 2}, {11, 1}, {7, 1},  {5, 2},    {2, 2}},
         BassLine::OomPah,
         false},
        // F major, quicker and bouncier.
        {{65, 138, 8},
         {{0, false}, {7, false}, {9, true}, {5, false}, {0, false}, {7, false}, {5, false}, {7, false}},
         {{7, 1},  {7, 1},  {9, 1},  {7, 1},  {4, 2},  {0, 2}, //
          {2, 1},  {4, 1},  {7, 2},  {11, 2}, {7, 2},          //
          {9, 1},  {9, 1},  {12, 1}, {9, 1},  {5, 2},  {4, 2}, //
          {5, 2},  {9, 2},  {14, 2}, {12, 2},                  //
          {12, 1}, {12, 1}, {11, 1}, {9, 1},  {7, 2},  {4, 2}, //
          {7, 1},  {9, 1},  {11, 1}, {14, 1}, {11, 2}, {7, 2}, //
          {5, 1},  {9, 1},  {12, 2}, {9, 1},  {5, 1},  {2, 2}, //
          {2, 1},  {4, 1},  {7, 1},  {11, 1}, {12, 2}, {9, 2}},
         BassLine::Octaves,
         false},
        // D major, slower and rocking.
        {{62, 104, 8},
         {{0, false}, {5, false}, {7, false}, {0, false}, {9, true}, {5, false}, {2, true}, {7, false}},
         {{0, 2},  {4, 2},  {7, 3},  {4, 1},          //
          {5, 2},  {9, 2},  {12, 3}, {9, 1},          //
          {7, 2},  {11, 1}, {9, 1},  {7, 2},  {4, 2}, //
          {2, 2},  {4, 2},  {0, 4},                   //
          {9, 2},  {12, 2}, {16, 3}, {14, 1},         //
          {12, 2}, {9, 2},  {5, 3},  {7, 1},          //
          {7, 2},  {5, 2},  {2, 2},  {5, 2},          //
          {11, 2}, {7, 2},  {4, 3},  {2, 1}},
         BassLine::Rocking,
         true},
    }};
    // Tunes count from 1, the array from 0. facts(), backgroundSampleCount() and background() all
    // rely on this range check.
    if (number < 1 || number > ArenaMusic::backgroundCount) {
        throw std::out_of_range("no background tune " + std::to_string(number));
    }
    return scores[static_cast<std::size_t>(number - 1)];
}

// An eighth is half a beat, 30 / beatsPerMinute seconds. It is rounded once and every position is
// a multiple of the result, so the parts cannot drift apart: at 22050 Hz and 138 beats a minute,
// 4793.48 becomes 4793.
std::size_t samplesPerEighth(const ArenaMusic::TuneFacts& facts) {
    return static_cast<std::size_t>(std::lround(rate * 30.0 / facts.beatsPerMinute));
}

// Plays one bar two octaves below the key. Each note is shorter than its slot, so its release
// begins before the next one starts. In the first tune's third bar the root is 60 - 24 + 7 = 43
// and the fifth 50.
void addBass(Mixer& mixer, const Score& s, int bar, std::size_t eighth) {
    const Chord& chord = s.chords[static_cast<std::size_t>(bar)];
    const int root = s.facts.baseMidiNote - 24 + chord.root;
    const int third = chord.minor ? 3 : 4;
    const double eighthSeconds = double(eighth) / rate;
    const std::size_t barStart = static_cast<std::size_t>(bar) * 8 * eighth;
    switch (s.bass) {
    case BassLine::OomPah:
        for (int beat = 0; beat < 4; ++beat) {
            mixer.add(Voice::Bass, barStart + static_cast<std::size_t>(beat) * 2 * eighth,
                      midiFrequency(root + (beat % 2 ? 7 : 0)), 1.6 * eighthSeconds, 0.45);
        }
        break;
    case BassLine::Octaves:
        for (int e = 0; e < 8; ++e) {
            mixer.add(Voice::Bass, barStart + static_cast<std::size_t>(e) * eighth,
                      midiFrequency(root + (e % 2 ? 12 : 0)), 0.8 * eighthSeconds, 0.4);
        }
        break;
    case BassLine::Rocking: {
        const int steps[] = {0, third, 7, third};
        for (int beat = 0; beat < 4; ++beat) {
            mixer.add(Voice::Bass, barStart + static_cast<std::size_t>(beat) * 2 * eighth,
                      midiFrequency(root + steps[beat]), 1.8 * eighthSeconds, 0.45);
        }
        break;
    }
    }
}

// Broken chords an octave under the melody, quietly on every eighth.
void addArpeggio(Mixer& mixer, const Score& s, int bar, std::size_t eighth) {
    const Chord& chord = s.chords[static_cast<std::size_t>(bar)];
    const int tones[] = {0, chord.minor ? 3 : 4, 7, 12};
    // Indices into tones: up from the root to the octave and back, with the fifth in between. The
    // first tune's opening chord gives the notes 48, 55, 52, 55, 60, 55, 52, 55.
    const int pattern[] = {0, 2, 1, 2, 3, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
        const int note = s.facts.baseMidiNote - 12 + chord.root + tones[pattern[e]];
        mixer.add(Voice::Pluck, (static_cast<std::size_t>(bar) * 8 + static_cast<std::size_t>(e)) * eighth,
                  midiFrequency(note), 0.9 * double(eighth) / rate, 0.16);
    }
}

void addDrums(Mixer& mixer, const Score& s, int bar, std::size_t eighth) {
    for (int e = 0; e < 8; ++e) {
        const std::size_t at = (static_cast<std::size_t>(bar) * 8 + static_cast<std::size_t>(e)) * eighth;
        if (e % 4 == 0) {
            mixer.add(Voice::Kick, at, 0, 0.1, 0.5);
        }
        // Odd eighths fall between the beats and carry the louder hat; the beats get a quieter one
        // if the score asks for it.
        if (e % 2 == 1 || s.hatOnEveryEighth) {
            mixer.add(Voice::Hat, at, 0, 0.03, e % 2 == 1 ? 0.07 : 0.04);
        }
    }
}

} // namespace

std::string ArenaMusic::backgroundFile(int number) {
    return "Background" + std::to_string(number) + ".mp3";
}

ArenaMusic::TuneFacts ArenaMusic::facts(int number) {
    return score(number).facts;
}

std::size_t ArenaMusic::backgroundSampleCount(int number) {
    const TuneFacts f = facts(number);
    return static_cast<std::size_t>(f.bars) * 8 * samplesPerEighth(f);
}

std::vector<std::int16_t> ArenaMusic::background(int number) {
    const Score& s = score(number);
    const std::size_t eighth = samplesPerEighth(s.facts);
    Mixer mixer(backgroundSampleCount(number), true);
    for (int bar = 0; bar < s.facts.bars; ++bar) {
        addBass(mixer, s, bar, eighth);
        addArpeggio(mixer, s, bar, eighth);
        addDrums(mixer, s, bar, eighth);
    }
    std::size_t at = 0;
    for (const Step& step : s.melody) {
        const double seconds = double(step.eighths * eighth) / rate;
        if (step.semitone > rest) {
            // Slightly detached, like a played bell.
            mixer.add(Voice::Bell, at, midiFrequency(s.facts.baseMidiNote + step.semitone), 0.85 * seconds,
                      0.5);
        }
        at += static_cast<std::size_t>(step.eighths) * eighth;
    }
    // A melody of the wrong length would leave a gap or wrap over the start of the loop, so a
    // mistyped score stops here.
    if (at != backgroundSampleCount(number)) {
        throw std::logic_error("the melody of tune " + std::to_string(number) + " does not fill its bars");
    }
    return mixer.samples(backgroundPeak, 0);
}

std::vector<std::int16_t> ArenaMusic::captureFanfare() {
    // Up the major chord in G to a held octave over the whole chord, with a sparkle on top.
    constexpr int base = 67;
    constexpr double step = 0.09;
    // Played once, so no wrap: a tail past the end is dropped instead of being mixed into the
    // opening.
    Mixer mixer(static_cast<std::size_t>(fanfareSeconds * rate), false);
    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    const int rising[] = {0, 4, 7};
    for (int i = 0; i < 3; ++i) {
        mixer.add(Voice::Bell, at(i * step), midiFrequency(base + rising[i]), step, 0.5);
    }
    for (const int tone : {12, 16, 7}) {
        mixer.add(Voice::Bell, at(3 * step), midiFrequency(base + tone), 0.7, tone == 12 ? 0.55 : 0.35);
    }
    mixer.add(Voice::Bass, at(3 * step), midiFrequency(base - 24), 0.7, 0.4);
    mixer.add(Voice::Kick, at(3 * step), 0, 0.1, 0.4);
    // Four quick plucks alternate between notes 86 and 91, from 0.39 s on and 0.06 s apart, while
    // the chord is held.
    for (int i = 0; i < 4; ++i) {
        mixer.add(Voice::Pluck, at(3 * step + 0.12 + i * 0.06), midiFrequency(base + 19 + (i % 2) * 5), 0.05,
                  0.2);
    }
    return mixer.samples(fanfarePeak, 0.2);
}

// Stops at the first file that fails and leaves those already written in place. A folder that
// cannot be created throws filesystem_error, which is a runtime_error too.
void ArenaMusic::write(const std::filesystem::path& installation) {
    const std::filesystem::path folder = installation / gameFolder / soundsFolder;
    std::filesystem::create_directories(folder);
    const auto save = [](const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
        if (!writeGaplessMp3(path.string(), samples, kilobitsPerSecond)) {
            throw std::runtime_error("cannot write " + path.string());
        }
    };
    for (int number = 1; number <= backgroundCount; ++number) {
        save(folder / backgroundFile(number), background(number));
    }
    save(folder / captureFile, captureFanfare());
}
