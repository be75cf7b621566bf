/*
 * Runs a GL canvas that shows one character's model in 3D. OnInitialUpdate drives the set-up: it
 * looks up a device by name, takes the window size, creates the device and viewport, sets the
 * render states, then builds a scene with camera and lights. Each step relies on what the one
 * before stored in the members, and reports trouble by throwing through fail. A failed hardware
 * set-up is torn down and tried again with the software device. The model and the lights are held
 * as plain pointers, while the scene and the device are released by this view.
 */
#include "hub/views/C3dIMView.h"

#include "hub/views/CanvasGlContext.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/settings/DxErrorText.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "engine/Light.h"
#include "engine/SceneHolder.h"
#include "engine/TextureManager.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/DeviceInfo.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Viewport.h"

#include <algorithm>

namespace {

using platform::gfx::Device3D;

// Builds a DirectDraw result code: the high half marks a failure of that facility, the low half is
// the code. dd(255) gives 0x887600FF, negative as a signed number.
constexpr std::int32_t dd(int code) {
    return static_cast<std::int32_t>(0x88760000u + static_cast<std::uint32_t>(code));
}
constexpr std::int32_t genericFailure = static_cast<std::int32_t>(0x80004005u);
constexpr std::int32_t notFound = dd(255);
constexpr std::int32_t outOfVideoMemory = dd(380);
constexpr std::int32_t invalidDevice = dd(705);
constexpr std::int32_t viewportDataFailed = dd(734);

Vec3d single(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

bool isZero(const Vec3d& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

} // namespace

C3dIMView::C3dIMView(wxWindow* parent, Display display, wxWindowID id)
    : wxGLCanvas(parent, id, CanvasGlContext::canvasAttributes(), wxDefaultPosition, wxDefaultSize,
                 wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_display(std::move(display)) {
    traceOperation(" in C3dIMView::C3dIMView() ");
    Bind(wxEVT_SIZE, &C3dIMView::onSize, this);
    Bind(wxEVT_PAINT, &C3dIMView::onPaint, this);
    Bind(wxEVT_SET_FOCUS, &C3dIMView::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &C3dIMView::onFocus, this);
    Bind(wxEVT_KEY_DOWN, &C3dIMView::onKey, this);
    // The frames cover the whole window: nothing is erased first.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // Moving the window changes only its screen rectangle, which keeps the render size taken in
    // createBuffers. Skip lets other handlers see the event too.
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        traceOperation(" in C3dIMView::OnMove( ");
        const wxPoint at = GetScreenPosition();
        m_screenRect = wxRect(at.x, at.y, m_renderWidth, m_renderHeight);
        event.Skip();
    });
}

C3dIMView::~C3dIMView() {
    traceOperation(" in C3dIMView::~C3dIMView() ");
    // A destructor never throws: whatever the release reports is logged.
    try {
        // The scene was handed the bare device pointer, so it goes before destroyObjects releases
        // the device.
        m_background.reset();
        m_material.reset();
        m_scene.reset();
        destroyObjects();
    } catch (const Exception& e) {
        logError(e.text());
    }
}

void C3dIMView::traceOperation(const std::string& text) const {
    if (traceEnabled()) {
        traceLine(m_name + " " + text);
    }
}

// Never returns, and callers count on that: createDirect3D dereferences its search result right
// after the check. The result is stored before the throw, so it can still be read once the
// exception is caught. The line number is a literal from the caller and does not move when the
// code does. Without a result name the exception carries code 0.
void C3dIMView::fail(int line, std::int32_t result, const std::string& text, bool withResultName) {
    m_lastResult = result;
    if (withResultName) {
        throw locatedDxError(sourceName, line, static_cast<std::uint32_t>(result), text);
    }
    throw Exception(locatedError(sourceName, line, text), 0);
}

// Leaves the render size alone; createBuffers copies it from here, so a resized window keeps its
// old render size until the buffers are made again.
void C3dIMView::takeRectangles() {
    const wxSize client = GetClientSize();
    m_viewportRect = wxRect(0, 0, client.GetWidth(), client.GetHeight());
    m_screenRect = wxRect(GetScreenPosition(), client);
}

void C3dIMView::releaseScene() {
    m_initialised = false;
    // The lights came from the scene's addLight, so these pointers are dropped before the scene
    // goes. The model is only forgotten, and the device stays.
    m_lights.fill(nullptr);
    m_scene.reset();
    m_model = nullptr;
}

// Numbers start at 1: light 1 is slot 0. Callers must expect null, both for a number out of range
// and for a light that was not added.
Light* C3dIMView::light(int number) const {
    return number >= 1 && number <= lightCount ? m_lights.at(static_cast<std::size_t>(number - 1)) : nullptr;
}

// ---- the method set ----

void C3dIMView::createDirect3D(const std::string& device) {
    traceOperation(" in C3dIMView::createDirect3D( ");
    // Cleared first, so after a failed search create3DDevice refuses to go on.
    m_deviceFound = false;
    if (platform::gfx::GlContext::shared() == nullptr) {
        fail(301, genericFailure, "Couldn't query the Direct3D interface", true);
    }
    // Without a devices callback the list is empty and the search ends as not found.
    const std::vector<platform::gfx::DeviceInfo> devices =
        m_display.devices ? m_display.devices() : std::vector<platform::gfx::DeviceInfo>();
    const auto found =
        std::find_if(devices.begin(), devices.end(),
                     [&](const platform::gfx::DeviceInfo& info) { return info.guid == device; });
    if (device.empty() || found == devices.end()) {
        fail(315, notFound, "Couldn't find the specified device", true);
    }
    // Every device of ours has a 16-bit depth buffer, the format asked for.
    m_memoryType = found->hardware ? videoMemory : systemMemory;
    m_deviceFound = true;
}

// The order matters: the device takes its size from createBuffers, and the viewport needs the
// device. An empty name stops after the buffers, and initDeviceObjects then fails if no device
// exists.
void C3dIMView::createEnvironment(const std::string& device, int flags) {
    traceOperation(" in C3dIMView::createEnvironment( ");
    createBuffers(flags);
    if (!device.empty()) {
        createZBuffer();
        create3DDevice(device);
        createViewport();
    }
}

void C3dIMView::createBuffers(int flags) {
    traceOperation(" in C3dIMView::createBuffers( ");
    takeRectangles();
    m_renderWidth = m_viewportRect.GetWidth();
    m_renderHeight = m_viewportRect.GetHeight();
    // Only the back buffer demands an area: a window 0 pixels wide fails here when the flag is
    // set, and passes when it is not.
    if ((flags & backBufferFlag) != 0) {
        if (m_renderWidth <= 0 || m_renderHeight <= 0) {
            fail(402, outOfVideoMemory, "Couldn't create the backbuffer -or- Out of video memory", true);
        }
        m_backBuffer = true;
    }
}

void C3dIMView::createZBuffer() {
    // The device brings its own depth buffer of the render size.
    traceOperation(" in C3dIMView::createZBuffer() ");
}

void C3dIMView::create3DDevice(const std::string& device) {
    traceOperation(" in C3dIMView::create3DDevice( ");
    // Palette displays of 8 bits per pixel or fewer are refused; without the callback the depth is
    // not checked.
    if (m_display.bitsPerPixel && m_display.bitsPerPixel() <= 8) {
        fail(471, 0, "Invalid move", false);
    }
    if (!m_deviceFound || device.empty()) {
        fail(478, invalidDevice, "Couldn't create the D3DDevice", true);
    }
    CanvasGlContext* context = CanvasGlContext::instance();
    // GL calls go to the current context, so this canvas must be current before the device is
    // created. Having no context object is not an error here; only a failed switch is.
    if (context != nullptr && !context->makeCurrentOn(*this)) {
        fail(483, invalidDevice, "Couldn't create the D3DDevice", true);
    }
    m_device = Device3D::create(m_renderWidth, m_renderHeight);
    if (!m_device) {
        logError("3D device: " + Device3D::lastCreateError());
        fail(489, invalidDevice, "Couldn't create the D3DDevice", true);
    }
    // The hook captures this view, so the device must not outlive it; destroyObjects sees to that.
    m_device->setPresentHook([this] { SwapBuffers(); });
}

void C3dIMView::createViewport() {
    traceOperation(" in C3dIMView::createViewport() ");
    if (!m_device) {
        fail(522, viewportDataFailed, "Couldn't set the viewport data", true);
    }
    m_viewport = std::make_shared<platform::gfx::Viewport>();
    m_device->setViewport(0, 0, m_renderWidth, m_renderHeight, 0.0f, 1.0f);
}

void C3dIMView::initDeviceObjects() {
    traceOperation(" in C3dIMView::initDeviceObjects( ");
    // Both createBuffers' followers, create3DDevice and createViewport, must have succeeded before
    // this runs.
    if (!m_device || !m_viewport) {
        fail(560, 0, "d3dDevice or ViewPost is NULL", false);
    }
    using namespace platform::gfx;
    Material material;
    // Full white diffuse and ambient leave the colour of the lights untinted.
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    m_material = material;
    m_device->setMaterial(material);
    m_device->setAmbient(ambientLight);
    // Counterpart of releaseAll in deleteDeviceObjects: the model outlives a device change, so its
    // textures are brought back on the new device. A view without a character has no model.
    if (m_model != nullptr) {
        m_model->textures().restoreAll(m_device.get());
    }
    m_device->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    m_device->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    m_device->setTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
    m_device->setTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
    m_device->setRenderState(RenderState::DitherEnable, 1);
    m_device->setRenderState(RenderState::SpecularEnable, 1);
    m_device->setRenderState(RenderState::ZEnable, 1);
}

void C3dIMView::appInitialize() {
    traceOperation(" in C3dIMView::appInitialize() ");
    createEnvironment(m_deviceGuid, backBufferFlag | zBufferFlag);
    initDeviceObjects();
}

// Call this before destroyObjects, so the textures are let go while their device still exists.
// Repeating it is harmless for the material.
void C3dIMView::deleteDeviceObjects() {
    traceOperation(" in C3dIMView::deleteDeviceObjects( ");
    if (m_model != nullptr) {
        m_model->textures().releaseAll();
    }
    m_material.reset();
}

void C3dIMView::destroyObjects() {
    traceOperation(" in C3dIMView::destroyObjects() ");
    // Nothing else holds the device: it always goes with its window.
    m_viewport.reset();
    // The device's GL objects belong to this canvas's context, so it is made current before the
    // release. If the switch fails, the release goes ahead regardless.
    if (m_device && CanvasGlContext::instance() != nullptr) {
        (void)CanvasGlContext::instance()->makeCurrentOn(*this);
    }
    m_device.reset();
    m_backBuffer = false;
}

void C3dIMView::change3DEnvironment() {
    traceOperation(" in C3dIMView::change3DEnvironment ");
    // Rebuilds with the stored device name and the result of the earlier device search, since
    // createDirect3D is not called again. If that fails, the half-built state is torn down and the
    // software device is tried once; a second failure reaches the caller.
    deleteDeviceObjects();
    destroyObjects();
    try {
        appInitialize();
    } catch (const Exception&) {
        deleteDeviceObjects();
        destroyObjects();
        m_deviceGuid = m_display.softwareDevice;
        m_memoryType = systemMemory;
        m_hardwareInUse = false;
        appInitialize();
    }
}

void C3dIMView::restoreSurfaces() {
    // GL buffers are never lost; a restore has nothing to do.
    traceOperation(" in C3dIMView::restoreSurfaces() ");
}

// ---- set-up ----

void C3dIMView::trySetUp(const std::string& device) {
    // appInitialize reads the name from the member, and create3DDevice needs the search result,
    // hence this order.
    m_deviceGuid = device;
    createDirect3D(device);
    appInitialize();
}

void C3dIMView::OnInitialUpdate() {
    Wub* wub = character();
    m_model = wub != nullptr ? graphicObjectOf(*wub) : nullptr;
    // Set before the trace below, so that line already carries the character's id.
    m_name = wub != nullptr ? wub->getId() : std::string();
    traceOperation(" in OnInitialUpdate() ");
    m_hardwareInUse = true;
    try {
        trySetUp(m_display.hardwareDevice);
    } catch (const Exception&) {
        // The set-up may have failed after the device was created, so everything is released
        // before the second try.
        deleteDeviceObjects();
        destroyObjects();
        m_hardwareInUse = false;
        try {
            trySetUp(m_display.softwareDevice);
        } catch (const Exception& second) {
            // The message reported is that of the software attempt, with its code kept; the
            // hardware failure is dropped.
            const std::string message = second.text() + mustClose;
            deleteDeviceObjects();
            destroyObjects();
            throw Exception(locatedError(sourceName, 212, message), second.code());
        }
    }
    const WubType* type = wub != nullptr ? typeOf(*wub) : nullptr;
    if (m_model != nullptr && m_model->isAnimated() && type != nullptr) {
        m_animationSpeed = static_cast<float>(type->animationFactor());
    }
    m_scene = std::make_unique<SceneHolder>(m_model);
    m_scene->fitModel();
    const Vec3d s = type != nullptr ? single(type->initialPositionShift()) : Vec3d();
    const Vec3d l = type != nullptr ? single(type->initialLookAt()) : Vec3d();
    const Vec3d p = type != nullptr ? single(type->positionShift()) : Vec3d();
    // The eye sits 10 units in front along z, moved by the z of both shifts: with s.z 1 and p.z 2
    // it stands at -7. The target always lies at z 0, and y points up.
    m_scene->createCamera(Vec3d(s.x, s.y, s.z + p.z - 10), Vec3d(l.x, l.y, 0), Vec3d(0, 1, 0));
    m_scene->setDevice(m_device.get());
    setUpLights(type != nullptr ? type->getAttributeFile() : std::string());
    if (wub != nullptr && type != nullptr && !type->getAttributeFile().empty()) {
        const IniFile attributes(type->getAttributeFile());
        // The value is cut to a whole number, so 0.5 counts as off and 1 starts the toggle. A
        // missing key gives 0.
        if (static_cast<int>(attributes.readFloat("Light", "ToggleRotate", 0)) != 0) {
            wub->toggleSpin();
        }
    }
    // Comes after setUpLights, so the lights added there are present when the viewport is
    // attached.
    m_scene->attachLights(m_viewport);
    takeRectangles();
    m_scene->resize(m_viewportRect.GetWidth(), m_viewportRect.GetHeight());
    m_scene->setDevice(m_device.get());
    m_scene->setAnimationTime(0);
    // Set last, so a throw during set-up does not mark the view as ready.
    m_initialised = true;
}

void C3dIMView::setUpLights(const std::string& attributeFile) {
    const IniFile attributes(attributeFile);
    // Without an attribute file the fallback is used and nothing is looked up. For light 3 the
    // keys are light3 and light3Intese.
    const auto vector = [&](const std::string& key, const Vec3d& fallback) {
        return attributeFile.empty() ? fallback : attributes.readVector("Light", key, fallback);
    };
    const auto colourOf = [&](Light* light, int number) {
        const Vec3d colour = vector("light" + std::to_string(number) + "Intese", Vec3d());
        // Unconfigured lights stay white.
        if (light != nullptr && !isZero(colour)) {
            light->setColor(static_cast<float>(colour.x), static_cast<float>(colour.y),
                            static_cast<float>(colour.z));
        }
    };
    m_lights.fill(nullptr);
    // The first two lights are added in any case, by default shining from opposite sides. Lights
    // from 3 up exist only when the file gives them a direction other than zero; otherwise their
    // slots stay null.
    m_lights[0] = m_scene->addLight(vector("light1", Vec3d(1.0, -0.01, 1.0)));
    m_lights[1] = m_scene->addLight(vector("light2", Vec3d(-1.0, -0.01, -1.0)));
    colourOf(m_lights[0], 1);
    colourOf(m_lights[1], 2);
    for (int number = 3; number <= lightCount; ++number) {
        const Vec3d direction = vector("light" + std::to_string(number), Vec3d());
        if (!isZero(direction)) {
            m_lights[static_cast<std::size_t>(number - 1)] = m_scene->addLight(direction);
            colourOf(m_lights[static_cast<std::size_t>(number - 1)], number);
        }
    }
}

void C3dIMView::ToggleRedLight() {
    traceOperation(" in C3dIMView::ToggleRedLight() ");
    m_redLightOn = !m_redLightOn;
    if (m_lights[0] != nullptr) {
        // On gives 1, 0, 0 and off gives white, whatever colour setUpLights had read for this
        // light.
        m_lights[0]->setColor(1.0f, m_redLightOn ? 0.0f : 1.0f, m_redLightOn ? 0.0f : 1.0f);
    }
}

void C3dIMView::ToggleGreenLight() {
    traceOperation(" in C3dIMView::ToggleGreenLight() ");
    // The flag flips even when the second light is missing. On gives 0, 1, 0 and off gives white.
    m_greenLightOn = !m_greenLightOn;
    if (m_lights[1] != nullptr) {
        m_lights[1]->setColor(m_greenLightOn ? 0.0f : 1.0f, 1.0f, m_greenLightOn ? 0.0f : 1.0f);
    }
}
