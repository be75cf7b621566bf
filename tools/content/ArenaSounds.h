#pragma once
// The arena game's effect sounds: nineteen short toy-like effects, one for each game event that
// calls for a sound, the bling of a collected bonus, and a gentle WAV loop; synthesised sample by
// sample (any noise comes from a fixed sequence), stored as PCM WAV files of a few formats.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ArenaSounds {
public:
    // The shot's sound is a steady tone of this pitch alone, so it can be told apart in a
    // recording of the game; no other effect dwells on it.
    static constexpr double missileFiredHz = 880;
    static constexpr char loopFile[] = "DemoLoop.wav";

    struct Sound {
        std::string file; // in <installation>/WUBNovaWar/Sounds
        int channels;
        int sampleRate;
        int bitsPerSample;                 // as stored; the samples here are 16-bit
        std::vector<std::int16_t> samples; // interleaved frames
    };

    static std::vector<Sound> effects();
    // About five seconds of a soft tune over slow chords, melody left and chords right.
    static Sound demoLoop();

    // Writes every effect and the loop; throws std::runtime_error on failure.
    static void write(const std::filesystem::path& installation);
};
