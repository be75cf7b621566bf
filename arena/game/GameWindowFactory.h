#pragma once
// The game's window as the program makes it: on the screen, in its frame (or in the demo's parent
// window), when the display can give it a GL context; otherwise a window that draws nothing, so
// that the game still runs.

#include <memory>

class GameSurface;
class LoadGameEv;
class VGGame;

// Made, initialised and shown, and named in the event's window field; throws the window's located Exception
// when its set-up fails.
std::unique_ptr<GameSurface> makeGameWindow(VGGame& game, LoadGameEv& event);
