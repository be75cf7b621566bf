#pragma once
// The window that draws one character's model in 3D: a GL canvas whose 3D device (its back
// buffer and depth buffer), viewport, material and scene (camera and up to six lights) it
// builds, rebuilds after a size change and draws one frame of on request. The device is one of
// the application's two choices, the hardware one first and the software one when that fails.

#include "hub/views/ViewCamera.h"

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Image.h"

#include <wx/glcanvas.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {
class Device3D;
class Surface;
class Viewport;
struct DeviceInfo;
} // namespace platform::gfx
class GraphicObject;
class Light;
class SceneHolder;
class Wub;

class C3dIMView : public wxGLCanvas {
public:
    // The source named by the located errors of this window.
    static constexpr const char* sourceName = "3dIMView";
    static constexpr std::uint32_t videoMemory = 0x4000;
    static constexpr std::uint32_t systemMemory = 0x800;
    static constexpr std::int32_t noFrontBuffer = static_cast<std::int32_t>(0x8200000Eu);
    static constexpr std::int32_t surfaceLost = static_cast<std::int32_t>(0x887601C2u);
    static constexpr platform::gfx::Argb ambientLight = 0xFF414141;
    static constexpr platform::gfx::Argb frameRateColour = 0xFFFFFF00;
    static constexpr int lightCount = 6;
    // The flags of the environment: back buffer and z-buffer.
    static constexpr int backBufferFlag = 0x02;
    static constexpr int zBufferFlag = 0x04;
    static constexpr const char* mustClose = "-- Couldn't initiate the 3D graphics MUST CLOSE (WINDOW)";
    static constexpr const char* restartTail = "\nYou Might Want To Restart Or Reinstall DirectX";

    // What the application gives every 3D window (its display set-up).
    struct Display {
        std::string hardwareDevice;
        std::string softwareDevice;
        // The devices the GUIDs are looked up in.
        std::function<std::vector<platform::gfx::DeviceInfo>()> devices;
        // Whether the application's primary surface exists (it is released while a game runs).
        std::function<bool()> hasFrontBuffer;
        std::function<int()> bitsPerPixel;
    };

    C3dIMView(wxWindow* parent, Display display, wxWindowID id = wxID_ANY);
    ~C3dIMView() override;

    // The set-up: environment, scene, camera and lights of the character; throws Exception when
    // neither device can be used.
    virtual void OnInitialUpdate();
    // One frame: frame rate, animation step, clear or background, the model, present. Nothing
    // before the set-up has finished.
    virtual void renderFrame();

    // The method set; each throws the located Exception of its failure.
    void createDirect3D(const std::string& device);
    void createEnvironment(const std::string& device, int flags);
    void createBuffers(int flags);
    void createZBuffer();
    void create3DDevice(const std::string& device);
    void createViewport();
    void initDeviceObjects();
    void appInitialize();
    void deleteDeviceObjects();
    void destroyObjects();
    void change3DEnvironment();
    void restoreSurfaces();
    std::int32_t presentFrame();
    void updateFrameRate();
    void drawFrameRate();

    // The module's picture under the view's frame (rect in the module window's client
    // coordinates; moduleClient that window's client size) becomes the background surface.
    void LoadBackground(const platform::gfx::Image& picture, const wxRect& rect, const wxSize& moduleClient);

    void ToggleRedLight();
    void ToggleGreenLight();

    // A key (Windows virtual-key code) on the camera, the character and the flags.
    virtual void onKeyDown(int virtualKey);

    bool isInitialised() const { return m_initialised; }
    bool hardwareInUse() const { return m_hardwareInUse; }
    const std::string& deviceInUse() const { return m_deviceGuid; }
    std::uint32_t memoryType() const { return m_memoryType; }
    std::int32_t lastResult() const { return m_lastResult; }
    std::uint32_t renderFlags() const { return m_renderFlags; }
    void setRenderFlags(std::uint32_t flags) { m_renderFlags = flags; }
    platform::gfx::Argb clearColour() const { return m_clearColour; }
    void setClearColour(platform::gfx::Argb colour) { m_clearColour = colour; }
    bool backgroundOn() const { return m_backgroundOn; }
    void setBackgroundOn(bool on) { m_backgroundOn = on; }
    bool showFrameRate() const { return m_showFrameRate; }
    float animationSpeed() const { return m_animationSpeed; }
    float animationStep() const { return m_animationStep; }
    platform::gfx::Device3D* device() const { return m_device.get(); }
    SceneHolder* scene() const { return m_scene.get(); }
    // Light 1 to 6, or null for one that is not configured.
    Light* light(int number) const;
    const platform::gfx::Surface* backgroundSurface() const { return m_background.get(); }
    GraphicObject* model() const { return m_model; }
    const std::string& name() const { return m_name; }
    CameraPose cameraPose() const;
    void setCameraPose(const CameraPose& pose);

protected:
    // The character shown, from the document; none for a bare window.
    virtual Wub* character() const { return nullptr; }
    void traceOperation(const std::string& text) const;
    // A window that takes the loss of focus its own way answers true (nothing more happens).
    virtual bool handlesKillFocus(wxWindow* /*newFocus*/) { return false; }
    // Rectangles from the client area.
    void takeRectangles();
    // Lets the scene go before the model it refers to is deleted.
    void releaseScene();

private:
    [[noreturn]] void fail(int line, std::int32_t result, const std::string& text, bool withResultName);
    void trySetUp(const std::string& device);
    void setUpLights(const std::string& attributeFile);
    void drawBackground();
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void onFocus(wxFocusEvent& event);
    void onKey(wxKeyEvent& event);

    Display m_display;
    GraphicObject* m_model {nullptr};
    std::string m_name;
    std::int32_t m_lastResult {0};
    bool m_hardwareInUse {false};
    std::string m_deviceGuid;
    bool m_deviceFound {false};
    int m_renderWidth {0};
    int m_renderHeight {0};
    wxRect m_screenRect;
    wxRect m_viewportRect;
    bool m_backBuffer {false};
    std::unique_ptr<platform::gfx::Device3D> m_device;
    std::shared_ptr<platform::gfx::Viewport> m_viewport;
    std::optional<platform::gfx::Material> m_material;
    std::unique_ptr<SceneHolder> m_scene;
    std::array<Light*, lightCount> m_lights {};
    bool m_redLightOn {false};
    bool m_greenLightOn {false};
    std::uint32_t m_memoryType {systemMemory};
    std::uint32_t m_renderFlags {0};
    std::unique_ptr<platform::gfx::Surface> m_background;
    platform::gfx::Argb m_clearColour {0xFFFFFFFF};
    float m_animationStep {0};
    float m_animationSpeed {1.0f};
    bool m_initialised {false};
    bool m_backgroundOn {false};
    bool m_showFrameRate {false};
};
