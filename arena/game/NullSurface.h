#pragma once
// The game window of a game without a display: it draws nothing and keeps what the game asked of
// it (frames begun and ended, the light slots), for the game's tests and headless runs.

#include "arena/game/GameSurface.h"
#include "platform/KeyState.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class NullSurface : public GameSurface {
public:
    struct LightSlot {
        bool used {false};
        std::string name;
        Vec3d position;
        Vec3d colour;
        bool point {false};
        double range {0};
    };

    bool beginFrame() override {
        ++m_begun;
        return true;
    }
    void endFrame(bool present) override {
        ++m_ended;
        m_presented += present ? 1 : 0;
    }
    void addLight(int slot, const std::string& name, const Vec3d& position, const Vec3d& colour, bool point,
                  double range) override;
    void toggleColor(int slot, const Vec3d& colour) override;
    void postKeyDown(int virtualKey) override;
    void toggleFrameRate() override { m_frameRateShown = !m_frameRateShown; }
    void nextGridMode() override { m_gridMode = (m_gridMode + 1) % 3; }
    bool frameRateShown() const { return m_frameRateShown; }
    int gridMode() const { return m_gridMode; }
    void setKeyHandler(std::function<void(int)> handler) override { m_keyHandler = std::move(handler); }
    // A key the user presses: down in the table, then to the key handler, as the window system
    // delivers both.
    void pressKey(int virtualKey);
    void releaseKey(int virtualKey) { m_keyTable.keyUp(virtualKey); }
    const platform::input::KeyState& keys() const override { return m_keyTable; }
    // What a test presses and releases.
    platform::input::KeyTable& keyTable() { return m_keyTable; }
    platform::gfx::Device3D* device() const override { return nullptr; }
    int renderWidth() const override { return 800; }
    int renderHeight() const override { return 600; }

    int framesBegun() const { return m_begun; }
    int framesEnded() const { return m_ended; }
    int framesPresented() const { return m_presented; }
    const std::array<LightSlot, maxLights>& lights() const { return m_lights; }
    const std::vector<int>& keysPosted() const { return m_keys; }

private:
    int m_begun {0};
    int m_ended {0};
    int m_presented {0};
    std::array<LightSlot, maxLights> m_lights {};
    std::vector<int> m_keys;
    std::function<void(int)> m_keyHandler;
    bool m_frameRateShown {false};
    int m_gridMode {0};
    platform::input::KeyTable m_keyTable;
};
