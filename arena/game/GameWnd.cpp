// The game window's set-up: the steps from the window to a device with its viewport and material,
// and their undoing. The step names and failure texts are those of the window's trace and error
// logs; steps the GL device has no counterpart for only trace.

#include "arena/game/GameWnd.h"

#include "arena/game/VGGame.h"
#include "arena/game/WLCamera.h"
#include "core/settings/DxErrorText.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "engine/Light.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/Viewport.h"

#include <algorithm>
#include <cstdio>

using platform::gfx::Device3D;

namespace {

constexpr std::uint32_t dd(int code) {
    // Builds a DirectDraw-style failure code from its decimal number: dd(255) is 0x887600FF.
    return 0x88760000u + static_cast<std::uint32_t>(code);
}
constexpr std::uint32_t genericFailure = 0x80004005u;
constexpr std::uint32_t notFound = dd(255);
constexpr std::uint32_t outOfVideoMemory = dd(380);
constexpr std::uint32_t invalidDevice = dd(705);

} // namespace

std::optional<GameWnd::DepthFormat> GameWnd::chooseZBufferFormat(const std::vector<DepthFormat>& offered,
                                                                 std::uint32_t wantedFlags) {
    std::optional<DepthFormat> chosen;
    for (const DepthFormat& format : offered) {
        // The flags must be equal; a format with extra bits set is passed over.
        if (format.flags != wantedFlags) {
            continue;
        }
        // Each match replaces the one before until a 16-bit one ends the search: depths 32, 16, 24
        // give 16, while 24, 32 give 32.
        chosen = format;
        if (format.depthBits == 16) {
            break;
        }
    }
    return chosen;
}

std::string GameWnd::frameRateLine(double fps, int width, int height, int depth, bool hardware,
                                   int polygons) {
    char text[128];
    // The rate is padded to seven characters, so 59.94 at 800x600x16 starts with two spaces. Text
    // beyond 127 characters is cut off.
    std::snprintf(text, sizeof text, "%7.02f fps (%dx%dx%d)  %s polys=%d", fps, width, height, depth,
                  hardware ? "HW" : "SW", polygons);
    return text;
}

// Only stores the host and reads the settings; no native window or device exists yet. Of the two
// formats offered at the start, the 16-bit one is chosen.
GameWnd::GameWnd(VGGame& game, std::unique_ptr<GameWindowHost> host)
    : m_game(game),
      m_host(std::move(host)), m_offeredFormats {{zBufferFormatFlag, 16}, {zBufferFormatFlag, 24}},
      m_frameClock(&FrameRateMeter::clockNow) {
    m_showFrameRate = game.settings().readFloat("Debug", "showFrameRate", 0) != 0;
}

GameWnd::~GameWnd() {
    // A destructor never throws: whatever the release reports is logged.
    try {
        deleteDeviceObjects();
        for (auto& light : m_lights) {
            light.reset();
        }
        destroyObjects();
    } catch (const Exception& e) {
        logError(e.text());
    }
    // Our GL objects have no reference counts left to report.
    trace("clipper RefCount=0    FrontBuffer RefCount=0    DirectDraw RefCount=0  Direct3D refCount=0\n");
    // The host goes last: destroyObjects needs its context, and the device's present hook calls
    // it.
    m_host.reset();
}

// Never returns, so the steps can use a pointer right after testing it. The line is the caller's,
// which places the error in the failing step.
void GameWnd::fail(int line, std::uint32_t result, const std::string& text, bool withResultName) const {
    if (withResultName) {
        throw locatedDxError(sourceName, line, result, text);
    }
    throw Exception(locatedError(sourceName, line, text), static_cast<std::int32_t>(result));
}

void GameWnd::trace(const std::string& text) const {
    if (traceEnabled()) {
        traceLine(text);
    }
}

void GameWnd::create() {
    // The host reads the full-screen choice here, so setFullScreen has to come first. Window
    // events may arrive from now on, while m_device is still null.
    m_host->create(*this, m_fullScreen);
}

void GameWnd::show() {
    m_host->show();
    m_host->hideCursor(!m_game.isDemo());
}

void GameWnd::takeRectangles() {
    // Full screen has a fixed 800 x 600 picture whatever the display measures. In a window the
    // viewport starts at 0, 0 and only the screen rectangle holds the position.
    if (m_fullScreen) {
        m_screenRect = {0, 0, fullScreenWidth, fullScreenHeight};
        m_viewportRect = m_screenRect;
        return;
    }
    m_viewportRect = m_host->clientRect();
    m_viewportRect.x = 0;
    m_viewportRect.y = 0;
    m_screenRect = m_host->clientOnScreen();
}

// The order matters: the context check and the depth format come before the device, and the camera
// comes after it because it is handed the device pointer. If a step throws, m_initialised stays
// false.
void GameWnd::OnInitialUpdate() {
    trace(" in GameWnd::OnInitialUpdate( ");
    createDirectDraw();
    m_hardware = true;
    createDirect3D();
    appInitialize();
    if (!m_fullScreen) {
        // Reads the window's place and size again after the set-up; the render size remains the
        // one createBuffers took.
        takeRectangles();
    }
    if (m_device) {
        (void)m_device->clear(platform::gfx::clearTarget | platform::gfx::clearZBuffer, clearColour, 1.0f);
    }
    giveCameraTheView();
    m_initialised = true;
}

void GameWnd::giveCameraTheView() {
    if (WLCamera* camera = m_game.camera()) {
        camera->setAspect(m_viewportRect.width, m_viewportRect.height);
        // The camera gets a plain pointer; the window remains the owner of the device.
        camera->setDevice(m_device.get());
    }
}

void GameWnd::createDirectDraw() {
    trace(" in GameWnd::createDirectDraw( ");
    // No object is made here: a GL context on the host is all this step asks for.
    if (!m_host->hasContext()) {
        fail(__LINE__, genericFailure, "Could not create DirectDraw", true);
    }
}

void GameWnd::createDirect3D() {
    trace(" in GameWnd::createDirect3D( ");
    // Lowered first so that a failed attempt cannot leave an earlier success standing;
    // create3DDevice tests this flag.
    m_deviceFound = false;
    if (!m_host->hasContext()) {
        fail(__LINE__, notFound, "Couldn't find the specified device", true);
    }
    const std::optional<DepthFormat> format = chooseZBufferFormat(m_offeredFormats, zBufferFormatFlag);
    if (!format) {
        fail(__LINE__, genericFailure, "Device doesn't support requested zbuffer format", true);
    }
    m_zBufferFormat = *format;
    m_deviceFound = true;
}

void GameWnd::appInitialize() {
    trace(" in GameWnd::appInitialize( ");
    createEnvironment();
    initDeviceObjects();
}

// Each step uses the one before: the buffers fix the render size, the device is made in that size,
// and the viewport covers it.
void GameWnd::createEnvironment() {
    trace(" in GameWnd::createEnvironment( ");
    createBuffers();
    createZBuffer();
    create3DDevice();
    createViewport();
}

void GameWnd::createBuffers() {
    trace(" in GameWnd::createBuffers( ");
    takeRectangles();
    m_renderWidth = m_viewportRect.width;
    m_renderHeight = m_viewportRect.height;
    // A window with an empty client area ends here, before a device of zero size is asked for.
    if (m_renderWidth <= 0 || m_renderHeight <= 0) {
        fail(__LINE__, outOfVideoMemory, "Couldn't create the backbuffer -or- Out of video memory", true);
    }
}

void GameWnd::createZBuffer() {
    // The device brings a depth buffer of the render size with it.
    trace(" in GameWnd::createZBuffer( ");
}

void GameWnd::create3DDevice() {
    trace(" in GameWnd::create3DDevice( ");
    // Displays of 8 bits per pixel or fewer are refused, with a result of 0 and no result name in
    // the text.
    if (m_host->displayDepth() <= 8) {
        fail(__LINE__, 0, "Invalid move", false);
    }
    // The context must be current before the device is created, since its GL objects are made on
    // the current one.
    if (!m_deviceFound || !m_host->makeCurrent()) {
        fail(__LINE__, invalidDevice, "Couldn't create the D3DDevice", true);
    }
    m_device = Device3D::create(m_renderWidth, m_renderHeight);
    if (!m_device) {
        // The exception carries only a fixed text, so the actual cause goes to the log first.
        logError("3D device: " + Device3D::lastCreateError());
        fail(__LINE__, invalidDevice, "Couldn't create the D3DDevice", true);
    }
    // The hook captures this window and uses its host, so the device must be released before
    // either goes.
    m_device->setPresentHook([this] { m_host->swapBuffers(); });
}

void GameWnd::createViewport() {
    trace(" in GameWnd::createViewport( ");
    if (!m_device) {
        fail(__LINE__, genericFailure, "Couldn't create a viewport", true);
    }
    m_viewport = std::make_shared<platform::gfx::Viewport>();
    m_device->setViewport(0, 0, m_renderWidth, m_renderHeight, 0.0f, 1.0f);
}

void GameWnd::initDeviceObjects() {
    trace(" in GameWnd::initDeviceObjects( ");
    if (!m_device || !m_viewport) {
        fail(__LINE__, 0, "d3dDevice or ViewPost is NULL", false);
    }
    using namespace platform::gfx;
    Material material;
    // A white material leaves the colours of the lights unchanged. With the ambient light
    // 0xFF414141, a surface no lamp reaches still gets 65 of 255, about a quarter of full
    // brightness.
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    m_material = material;
    m_device->setMaterial(material);
    m_device->setAmbient(ambientLight);
    m_device->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    // Multiplies the texture colour with the stage's second argument, which is not set here.
    m_device->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    m_device->setTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Point);
    m_device->setTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
    m_device->setRenderState(RenderState::DitherEnable, 1);
    m_device->setRenderState(RenderState::SpecularEnable, 1);
    m_device->setRenderState(RenderState::ZEnable, 1);
}

void GameWnd::deleteDeviceObjects() {
    trace(" in GameWnd::deleteDeviceObjects( ");
    m_material.reset();
}

void GameWnd::destroyObjects() {
    trace(" in GameWnd::destroyObjects( ");
    m_viewport.reset();
    // Without a device the context is left alone, as after a set-up that failed early. A failed
    // makeCurrent is ignored so that the release still goes on.
    if (m_device) {
        // The device's GL objects go on the context they were made on.
        (void)m_host->makeCurrent();
    }
    m_device.reset();
}

// Rebuilds everything from the buffers on, taking the window's present size. The context check and
// the depth format choice are not repeated, so createDirect3D must have succeeded before. The old
// device is gone before the new one is made; if a step throws, the window is left without a
// complete set-up. The light slots are not touched.
void GameWnd::change3DEnvironment() {
    trace(" in GameWnd::change3DEnvironment( ");
    deleteDeviceObjects();
    destroyObjects();
    appInitialize();
}

void GameWnd::restoreSurfaces() {
    // GL buffers are never lost: there is nothing to restore.
    trace(" in GameWnd::restoreSurfaces( ");
}
