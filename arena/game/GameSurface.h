#pragma once
// What the game asks of its window: frames, the scene's light slots and the render size. The
// window on screen and the headless recorder both provide it.

#include "core/math/Vec3d.h"

#include <functional>
#include <string>

namespace platform::gfx {
class Device3D;
}
namespace platform::input {
class KeyState;
}

class GameSurface {
public:
    static constexpr int maxLights = 32;
    static constexpr double lightRange = 48.0;

    GameSurface() = default;
    GameSurface(const GameSurface&) = delete;
    GameSurface& operator=(const GameSurface&) = delete;
    virtual ~GameSurface() = default;

    virtual bool beginFrame() = 0;
    virtual void endFrame(bool present) = 0;
    // Makes the light of an empty slot, or updates the one there with the range 48.
    virtual void addLight(int slot, const std::string& name, const Vec3d& position, const Vec3d& colour,
                          bool point, double range) = 0;
    virtual void toggleColor(int slot, const Vec3d& colour) = 0;
    // The frame-rate line on or off; the debug grids: none, the floor grid, both, none again.
    virtual void toggleFrameRate() = 0;
    virtual void nextGridMode() = 0;
    // Where the window's key presses go (the game's key handler).
    virtual void setKeyHandler(std::function<void(int)> handler) = 0;
    // The keys as the window has seen them, polled by the game's input.
    virtual const platform::input::KeyState& keys() const = 0;
    // Delivers a key press to the window as if the user had pressed it (virtual-key code).
    virtual void postKeyDown(int virtualKey) = 0;
    // Nullptr when the surface draws nothing.
    virtual platform::gfx::Device3D* device() const = 0;
    virtual int renderWidth() const = 0;
    virtual int renderHeight() const = 0;
};
