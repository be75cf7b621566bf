// The game window at work: frames, the frame rate, the light slots and the messages of the
// window system, each under the window's error handling.

#include "arena/game/GameWnd.h"

#include "arena/game/InputManager.h"
#include "arena/game/VGGame.h"
#include "arena/world/SpaceManager.h"
#include "core/events/EventTarget.h"
#include "core/events/GameEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/DxErrorText.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "engine/Light.h"
#include "engine/TextDisplayer.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/Viewport.h"

namespace {

constexpr std::uint32_t surfaceLost = 0x887601C2u;

// One countdown serves every GameWnd, as the static belongs to the function. It is returned by
// reference so that callers can count it down and reset it.
int& mouseMoveCountdownValue() {
    static int countdown = GameWnd::mouseMoveFirstCountdown;
    return countdown;
}

platform::gfx::Vec3f single(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Has to run before a slot is cast to std::size_t: -1 would otherwise become a huge index into
// m_lights.
bool validSlot(int slot) {
    return slot >= 0 && slot < GameSurface::maxLights;
}

} // namespace

// ---- frames ----

bool GameWnd::beginFrame() {
    if (!m_device) {
        return false;
    }
    // The context must be current before the viewport, material and clear calls below reach the
    // device.
    if (!m_host->makeCurrent()) {
        return false;
    }
    // m_viewport is used unchecked here, so it has to exist whenever m_device does.
    m_viewport->apply(*m_device);
    if (m_material) {
        m_device->setMaterial(*m_material);
    }
    (void)m_device->clear(platform::gfx::clearTarget | platform::gfx::clearZBuffer, clearColour, 1.0f);
    // A false result means that no frame can be drawn now; a scene that will not start is thrown
    // as an error instead.
    if (!m_device->beginScene()) {
        throw locatedDxError(sourceName, __LINE__, 0x80004005u, "_pd3dDevice->BeginScene()");
    }
    return true;
}

// The frame is counted before the device check, so the frame rate moves on even without a device.
// The grids belong to the scene and must be drawn before endScene(). presentIt is tested first, so
// a frame that is not to be shown never leads to a restore.
void GameWnd::endFrame(bool presentIt) {
    updateFrameRate();
    if (!m_device) {
        return;
    }
    drawGrids();
    m_device->endScene();
    if (m_showFrameRate) {
        drawFrameRate();
    }
    if (presentIt && !present()) {
        // A lost surface is restored; the frame is not drawn again.
        restoreSurfaces();
    }
}

void GameWnd::drawGrids() {
    if ((m_gridFlags & (gridFloorFlag | gridWallFlag)) == 0) {
        return;
    }
    // Without the identity the grids would take on the world matrix of whatever was drawn last.
    m_device->setTransform(platform::gfx::TransformState::World, platform::gfx::Matrix::identity());
    GraphicObject::drawGrids(*m_device, m_gridFlags);
}

bool GameWnd::present() {
    const GameWindowHost::Rect target = m_fullScreen ? m_host->clientRect() : m_viewportRect;
    return m_device->present(target.width, target.height);
}

void GameWnd::updateFrameRate() {
    m_frameRate.frameDrawn(m_frameClock());
}

// The text displayer is a global with one style, so that style is copied first and put back at the
// end; otherwise later text could come out in this size and colour.
void GameWnd::drawFrameRate() {
    TextDisplayer* text = theTextDisplayer;
    if (text == nullptr) {
        return;
    }
    const TextStyle saved = text->_style;
    text->setFont(1, false);
    text->_style.size = 16.0f;
    text->_style.red = 0;
    text->_style.green = 255;
    text->_style.blue = 255;
    text->_style.align = 0;
    // With the size of 16 set above, 16 < 15 is false and the effect is 10; a size of 14 would
    // give 3.
    text->_style.effect = text->_style.size < 15.0f ? 3 : 10;
    text->drawText(*m_device, frameRateText(), 0.0f, 0.0f);
    text->_style = saved;
}

std::string GameWnd::frameRateText() const {
    return frameRateLine(m_frameRate.framesPerSecond(), m_renderWidth, m_renderHeight, renderDepth,
                         m_hardware, m_game.getPolygonCount());
}

void GameWnd::nextGridMode() {
    // None, then the floor grid, then both, then none again.
    if (m_gridFlags == 0) {
        m_gridFlags = gridFloorFlag;
    } else if (m_gridFlags == gridFloorFlag) {
        m_gridFlags = gridFloorFlag | gridWallFlag;
    } else {
        // A wall grid without the floor grid would also end up here and be switched off.
        m_gridFlags = 0;
    }
}

// ---- lights ----

void GameWnd::addLight(int slot, const std::string& name, const Vec3d& position, const Vec3d& colour,
                       bool point, double range) {
    if (!validSlot(slot)) {
        logError(std::string(lightSlotError) + " " + std::to_string(slot));
        return;
    }
    if (m_lights[static_cast<std::size_t>(slot)]) {
        // A filled slot keeps its Light and its name. Position, colour and type change, and the
        // range becomes lightRange, not the range passed in.
        setLight(slot, position, colour, point, lightRange);
        return;
    }
    auto light = std::make_unique<Light>(name, point ? 1 : 2);
    if (m_viewport) {
        light->attachToViewport(m_viewport);
    }
    // Stored before the call below, because setLight() refuses an empty slot.
    m_lights[static_cast<std::size_t>(slot)] = std::move(light);
    setLight(slot, position, colour, point, range);
}

// For a point light the vector is a position and is used as it is; otherwise it is a direction and
// is normalised, so (0, 3, 4) becomes (0, 0.6, 0.8). Only a point light is given the range.
void GameWnd::setLight(int slot, const Vec3d& vector, const Vec3d& colour, bool point, double range) {
    if (!validSlot(slot) || !m_lights[static_cast<std::size_t>(slot)]) {
        logError(std::string(lightSlotError) + " " + std::to_string(slot));
        return;
    }
    Light& light = *m_lights[static_cast<std::size_t>(slot)];
    if (m_viewport) {
        light.attachToViewport(m_viewport);
    }
    light.setType(point ? 1 : 2);
    const Vec3d direction = point ? vector : vector.normalized();
    light.setPosition(single(direction), {0, 1, 0});
    light.setColor(static_cast<float>(colour.x), static_cast<float>(colour.y), static_cast<float>(colour.z));
    if (point) {
        light.setRange(static_cast<float>(range));
    }
}

void GameWnd::toggleColor(int slot, const Vec3d& colour) {
    if (!validSlot(slot) || !m_lights[static_cast<std::size_t>(slot)]) {
        logError(std::string(lightSlotError) + " " + std::to_string(slot));
        return;
    }
    m_lights[static_cast<std::size_t>(slot)]->setColor(
        static_cast<float>(colour.x), static_cast<float>(colour.y), static_cast<float>(colour.z));
}

// Null for a slot that is out of range or empty. The slot goes on owning the light, so the caller
// must not delete it.
const Light* GameWnd::light(int slot) const {
    return validSlot(slot) ? m_lights[static_cast<std::size_t>(slot)].get() : nullptr;
}

// ---- messages ----

int GameWnd::mouseMoveCountdownNow() {
    return mouseMoveCountdownValue();
}

void GameWnd::resetMouseMoveCountdown() {
    mouseMoveCountdownValue() = mouseMoveFirstCountdown;
}

void GameWnd::countMessage() {
    int& countdown = mouseMoveCountdownValue();
    if (countdown > 0) {
        --countdown;
    }
}

// Runs a handler so that its errors stay out of the window system's event loop. An Exception is
// shown to the player and ends the game; another std::exception is only logged, with the game's
// status, and the game goes on. Anything not derived from either passes through.
void GameWnd::handleMessage(const std::function<void()>& handler) {
    countMessage();
    try {
        handler();
    } catch (const Exception& e) {
        reportWindowError(e.text());
    } catch (const std::exception&) {
        std::string status;
        m_game.dumpStatus(status);
        logError("VGGame General Exception:\n" + status);
    }
}

void GameWnd::reportWindowError(const std::string& text) {
    logError("Window Error:" + text);
    m_host->showErrorBox(text + restartAdvice, "Window Error");
    endGameAtNextTick();
}

// The exit goes through a timer, so the game is not taken down inside the window handler that
// asked for it. Without a current GlobalControl nothing happens.
void GameWnd::endGameAtNextTick() {
    if (GlobalControl* root = GlobalControl::current()) {
        root->addTimer(std::make_unique<ExitGameEv>(), 0, 0);
    }
}

void GameWnd::onKeyDown(int virtualKey, bool repeat) {
    // The window system keeps the key state whatever the handlers make of the key.
    m_keyTable.keyDown(virtualKey, repeat);
    handleMessage([&] {
        // Alt alone opens no system menu in the game.
        if (virtualKey == virtualKeyAlt) {
            return;
        }
        if (m_keyHandler) {
            m_keyHandler(virtualKey);
        }
    });
}

void GameWnd::onKeyUp(int virtualKey) {
    m_keyTable.keyUp(virtualKey);
    countMessage();
}

void GameWnd::onFocusLost() {
    // Key releases go to another window once the focus is lost, so keys still held would otherwise
    // stay down in the table.
    m_keyTable.releaseAll();
    countMessage();
}

void GameWnd::postKeyDown(int virtualKey) {
    m_host->postKeyDown(virtualKey);
}

void GameWnd::onMouseButton(int button, bool down) {
    handleMessage([&] {
        if (InputManager* input = m_game.inputManager()) {
            input->setMouseButton(button, down);
        }
    });
}

// Takes a move only when the countdown has reached zero, and tells the caller whether it did.
// Messages of other kinds count too: after a reset to 3, two messages pass, and the third is taken
// if it is a move. A navigation test blocks moves altogether.
bool GameWnd::onMouseMove(int x, int y) {
    countMessage();
    const SpaceManager* world = m_game.world();
    const bool navigationTest = world != nullptr && world->navigationTest() != 0;
    if (mouseMoveCountdownValue() != 0 || navigationTest) {
        return false;
    }
    if (InputManager* input = m_game.inputManager()) {
        input->onMouseMove(x, y);
    }
    mouseMoveCountdownValue() = mouseMoveCountdown;
    return true;
}

void GameWnd::onSize() {
    handleMessage([&] {
        // Size events can arrive while the window is still being made, before there is an
        // environment to change.
        if (!m_initialised || m_fullScreen) {
            return;
        }
        trace(" in GameWnd::OnSize( ");
        change3DEnvironment();
        takeRectangles();
        giveCameraTheView();
        // Done last, so that the lights are attached to the viewport that is current after the
        // change.
        for (auto& light : m_lights) {
            if (light) {
                light->attachToViewport(m_viewport);
            }
        }
    });
}

void GameWnd::onMove() {
    countMessage();
    if (!m_fullScreen) {
        m_screenRect = m_host->clientOnScreen();
    }
}

void GameWnd::onClose() {
    // A game whose window is gone would run on unseen: closing the window ends the game.
    handleMessage([this] { endGameAtNextTick(); });
}
