#pragma once
// The demo characters' sounds: short jingles of soft bell-like notes, synthesised sample by
// sample (no randomness), stored as 16-bit mono WAV or encoded to MP3 with LAME.

#include <cstdint>
#include <string>
#include <vector>

struct JingleNote {
    int semitone;    // above the jingle's base note
    double start;    // seconds
    double duration; // seconds
};

constexpr int jingleSampleRate = 22050;

// The notes for a character: a small tune chosen by the number, over base note 60 + number % 7.
std::vector<JingleNote> jingleFor(int number);
std::vector<std::int16_t> synthesise(const std::vector<JingleNote>& notes, int baseMidiNote);
double lengthInSeconds(const std::vector<JingleNote>& notes);

// 16-bit mono at jingleSampleRate.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples);
// Interleaved frames of channels (1 or 2) samples at sampleRate, stored with 16 bits or rounded to
// 8 unsigned bits.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int sampleRate,
              int bitsPerSample);
bool writeMp3(const std::string& path, const std::vector<std::int16_t>& samples);
