#pragma once
// The arena game's music: three looping background tunes in different keys and tempi, and the
// short fanfare played when the player captures a character; synthesised note by note.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ArenaMusic {
public:
    static constexpr int backgroundCount = 3;
    // Under the installation folder; the game's settings name the files relative to the game folder.
    static constexpr char gameFolder[] = "WUBNovaWar";
    static constexpr char soundsFolder[] = "Sounds";
    static constexpr char captureFile[] = "CaptureWub.mp3";
    // The lowest rate whose first frame at 22050 Hz holds the tag that makes the files gapless.
    static constexpr int kilobitsPerSecond = 56;

    // "Background<number>.mp3", number from 1.
    static std::string backgroundFile(int number);
    // Everything about tune number (1 to backgroundCount) that sets its length and sound.
    struct TuneFacts {
        int baseMidiNote;
        int beatsPerMinute;
        int bars; // of four beats
    };
    static TuneFacts facts(int number);
    // The loop's exact length: whole bars of whole samples.
    static std::size_t backgroundSampleCount(int number);
    // One pass of the loop at jingleSampleRate. Notes still ringing at the end carry on at the
    // start, and the last bar rests on the dominant, so playing it again and again never clicks.
    static std::vector<std::int16_t> background(int number);
    // A rising call and a held chord, fading out: about a second and a half.
    static std::vector<std::int16_t> captureFanfare();

    // Writes the four files into <installation>/WUBNovaWar/Sounds; throws std::runtime_error on
    // failure.
    static void write(const std::filesystem::path& installation);
};
