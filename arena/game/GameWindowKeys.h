#pragma once
// The game window's own keys: Escape ends the game (or pauses without allowEscape), P and F1
// pause and resume, and the developers' free camera and debug switches. Flight, weapons and the
// camera modes are the input manager's, which polls them.

class VGGame;

class GameWindowKeys {
public:
    static constexpr double pauseMessageSeconds = 10000000.0;
    static constexpr double pauseDelay = 0.7;
    static constexpr double farthestCamera = 2000.0;

    explicit GameWindowKeys(VGGame& game) : m_game(game) {}

    void onKeyDown(int virtualKey);

private:
    void escape();
    void pauseOrResume();
    void maneuverTest();

    VGGame& m_game;
};
