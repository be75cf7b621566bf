#pragma once
// The demo installation's own sounds: the splash music that plays while the program starts and
// the soft pop of a pressed skin button, synthesised like the characters' jingles.

#include "tools/content/Jingle.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class DemoSounds {
public:
    static constexpr char splashMusicFile[] = "SPLASH.MP3";
    static constexpr char pressSoundFile[] = "Press_Button.wav";
    static constexpr int splashBaseNote = 67; // G above middle C: bright, not shrill
    static constexpr double pressSeconds = 0.09;

    // Up the major chord, a little turn and a held chord: about two and a half seconds, since
    // start-up waits for the splash music to end.
    static std::vector<JingleNote> splashTune();
    static std::vector<std::int16_t> splashMusic();
    // A short upward "bloop", quieter than the characters' sounds: it is heard on every press.
    static std::vector<std::int16_t> pressSound();

    // Writes both files into the installation folder; throws std::runtime_error on failure.
    static void write(const std::filesystem::path& installation);
};
