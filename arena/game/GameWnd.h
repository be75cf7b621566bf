#pragma once
// The arena game's own window: its 3D device on the process's GL context, the viewport and the
// material, 32 light slots, the frame rate, and the window's keyboard and mouse. The window system
// side (a frame or a child window holding a GL canvas) is the host; this class is the logic the
// game sees. Full screen never changes the display mode: the device renders 800 × 600 and
// presenting scales it to the screen.

#include "arena/game/GameSurface.h"
#include "arena/game/GameWindowHost.h"
#include "hub/views/FrameRateMeter.h"
#include "platform/KeyState.h"
#include "platform/gfx/GfxTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {
class Viewport;
}
class Light;
class VGGame;

class GameWnd : public GameSurface {
public:
    static constexpr const char* sourceName = "GameWnd";
    static constexpr platform::gfx::Argb clearColour = 0xFF000000;
    static constexpr platform::gfx::Argb ambientLight = 0xFF414141;
    static constexpr int fullScreenWidth = 800;
    static constexpr int fullScreenHeight = 600;
    // The depth the device reports: the 16 bits the game was made for, whatever the display has.
    static constexpr int renderDepth = 16;
    static constexpr std::uint32_t gridFloorFlag = 0x20;
    static constexpr std::uint32_t gridWallFlag = 0x40;
    // Mouse moves reach the input manager at most once in this many window messages.
    static constexpr int mouseMoveFirstCountdown = 5;
    static constexpr int mouseMoveCountdown = 10;
    static constexpr int virtualKeyAlt = 0x12;
    static constexpr const char* lightSlotError = "Light ID doesn't exist or > MAX_LIGHT !";
    static constexpr const char* restartAdvice = "\nYou Might Want To Restart Your Computer";

    // A depth-buffer format the device offers: its flags and its depth in bits.
    struct DepthFormat {
        std::uint32_t flags {0};
        int depthBits {0};
        friend bool operator==(const DepthFormat&, const DepthFormat&) = default;
    };
    static constexpr std::uint32_t zBufferFormatFlag = 0x400;
    // The first 16-bit format with the wanted flags, else the last one with them; none without.
    static std::optional<DepthFormat> chooseZBufferFormat(const std::vector<DepthFormat>& offered,
                                                          std::uint32_t wantedFlags);
    // The frame-rate line: "%7.02f fps (%dx%dx%d)  %s polys=%d".
    static std::string frameRateLine(double fps, int width, int height, int depth, bool hardware,
                                     int polygons);

    // Reads [Debug] showFrameRate of the game's settings. The window appears with create().
    GameWnd(VGGame& game, std::unique_ptr<GameWindowHost> host);
    ~GameWnd() override;

    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    bool fullScreen() const { return m_fullScreen; }
    // Makes the native window (as the host makes it) without initialising anything.
    void create();
    void show();

    // The first initialisation: the device, the viewport, the material and the camera's aspect.
    // Throws the located Exception of the step that failed.
    void OnInitialUpdate();
    bool isInitialised() const { return m_initialised; }

    // The set-up steps, each throwing the located Exception of its failure.
    void createDirectDraw();
    void createDirect3D();
    void createEnvironment();
    void createBuffers();
    void createZBuffer();
    void create3DDevice();
    void createViewport();
    void initDeviceObjects();
    void deleteDeviceObjects();
    void destroyObjects();
    void appInitialize();
    void change3DEnvironment();
    void restoreSurfaces();

    // GameSurface
    bool beginFrame() override;
    void endFrame(bool present) override;
    void addLight(int slot, const std::string& name, const Vec3d& position, const Vec3d& colour, bool point,
                  double range) override;
    void toggleColor(int slot, const Vec3d& colour) override;
    void toggleFrameRate() override { m_showFrameRate = !m_showFrameRate; }
    void nextGridMode() override;
    void setKeyHandler(std::function<void(int)> handler) override { m_keyHandler = std::move(handler); }
    const platform::input::KeyState& keys() const override { return m_keyTable; }
    void postKeyDown(int virtualKey) override;
    platform::gfx::Device3D* device() const override { return m_device.get(); }
    int renderWidth() const override { return m_renderWidth; }
    int renderHeight() const override { return m_renderHeight; }

    void setLight(int slot, const Vec3d& vector, const Vec3d& colour, bool point, double range);
    // The light of a slot, or null.
    const Light* light(int slot) const;

    // What the host's window sends. Each runs under the window's error handling: an Exception
    // shows the "Window Error" box and ends the game.
    void onKeyDown(int virtualKey, bool repeat);
    void onKeyUp(int virtualKey);
    void onFocusLost();
    void onMouseButton(int button, bool down);
    // True when the move was taken (not passed on).
    bool onMouseMove(int x, int y);
    void onSize();
    void onMove();
    // The user closed the window.
    void onClose();
    // Runs a handler as the window procedure runs its messages: errors are caught and reported.
    void handleMessage(const std::function<void()>& handler);

    GameWindowHost& host() const { return *m_host; }
    const GameWindowHost::Rect& screenRect() const { return m_screenRect; }
    const GameWindowHost::Rect& viewportRect() const { return m_viewportRect; }
    double framesPerSecond() const { return m_frameRate.framesPerSecond(); }
    // The frame-rate line as the next frame shows it.
    std::string frameRateText() const;
    bool frameRateShown() const { return m_showFrameRate; }
    std::uint32_t gridFlags() const { return m_gridFlags; }
    bool hardware() const { return m_hardware; }
    const DepthFormat& zBufferFormat() const { return m_zBufferFormat; }
    // The depth formats the device is offered (tests replace them).
    void setOfferedDepthFormats(std::vector<DepthFormat> formats) { m_offeredFormats = std::move(formats); }
    // The clock the frame rate is measured with, in seconds (tests replace it).
    void setFrameClock(std::function<double()> clock) { m_frameClock = std::move(clock); }
    static int mouseMoveCountdownNow();
    static void resetMouseMoveCountdown();

private:
    [[noreturn]] void fail(int line, std::uint32_t result, const std::string& text,
                           bool withResultName) const;
    void trace(const std::string& text) const;
    void takeRectangles();
    void updateFrameRate();
    void drawFrameRate();
    void drawGrids();
    bool present();
    void reportWindowError(const std::string& text);
    // ExitGameEv on the root for its next tick.
    void endGameAtNextTick();
    // The camera's aspect from the viewport, and the device it sets its transforms on.
    void giveCameraTheView();
    // Counts the mouse-move countdown down for one window message.
    static void countMessage();

    VGGame& m_game;
    std::unique_ptr<GameWindowHost> m_host;
    bool m_showFrameRate {false};
    std::uint32_t m_gridFlags {0};
    std::array<std::unique_ptr<Light>, maxLights> m_lights;
    bool m_hardware {false};
    bool m_fullScreen {false};
    int m_renderWidth {0};
    int m_renderHeight {0};
    GameWindowHost::Rect m_screenRect;
    GameWindowHost::Rect m_viewportRect;
    std::vector<DepthFormat> m_offeredFormats;
    DepthFormat m_zBufferFormat;
    bool m_deviceFound {false};
    std::unique_ptr<platform::gfx::Device3D> m_device;
    std::shared_ptr<platform::gfx::Viewport> m_viewport;
    std::optional<platform::gfx::Material> m_material;
    FrameRateMeter m_frameRate;
    std::function<double()> m_frameClock;
    bool m_initialised {false};
    platform::input::KeyTable m_keyTable;
    std::function<void(int)> m_keyHandler;
};
