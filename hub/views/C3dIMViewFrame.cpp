// The drawing half of the 3D window: frames, presenting, the frame rate, the background, keys
// and the window's own events.

#include "hub/views/C3dIMView.h"

#include "hub/drawing/AreaStretch.h"
#include "hub/input/VirtualKeys.h"
#include "hub/views/BackgroundCrop.h"
#include "hub/views/CanvasGlContext.h"
#include "hub/views/FrameRateMeter.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "engine/GraphicObject.h"
#include "engine/SceneHolder.h"
#include "engine/TextureManager.h"
#include "platform/MessageBox.h"
#include "platform/gfx/Device3D.h"
#include "platform/gfx/Surface.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace {

using namespace platform::gfx;

Vec3d toVec3d(const Vec3f& v) {
    return {v.x, v.y, v.z};
}

// A picture drawn over the whole target (or at its top-left corner at its own size), without
// depth, as a pre-transformed quad.
void drawPicture(Device3D& device, Surface& picture, float width, float height, bool blend) {
    // The quad is drawn with temporary device states, and every state changed here is read first
    // and put back after the draw, so the model rendered before or after it sees no difference.
    const Argb white = 0xFFFFFFFF;
    // Corner order is top left, top right, bottom left, bottom right, which the strip turns into
    // the triangles 0-1-2 and 1-2-3. The last two numbers of a corner are its texture coordinates,
    // so the whole picture always spans the whole quad and width and height alone decide the
    // stretching.
    const TLVertex corners[4] = {
        {0, 0, 0, 1, white, 0, 0, 0},
        {width, 0, 0, 1, white, 0, 1, 0},
        {0, height, 0, 1, white, 0, 0, 1},
        {width, height, 0, 1, white, 0, 1, 1},
    };
    // Sets a state and hands back its previous value, so each constant below holds what the
    // closing lines must restore.
    const auto keep = [&](RenderState state, std::uint32_t value) {
        const std::uint32_t old = device.getRenderState(state);
        device.setRenderState(state, value);
        return old;
    };
    const std::uint32_t zEnable = keep(RenderState::ZEnable, 0);
    const std::uint32_t zWrite = keep(RenderState::ZWriteEnable, 0);
    const std::uint32_t alphaBlend = keep(RenderState::AlphaBlendEnable, blend ? 1 : 0);
    const std::uint32_t source = keep(RenderState::SrcBlend, Blend::SrcAlpha);
    const std::uint32_t destination = keep(RenderState::DestBlend, Blend::InvSrcAlpha);
    const std::uint32_t colourOp = device.getTextureStageState(0, TextureStageState::ColorOp);
    const std::uint32_t alphaOp = device.getTextureStageState(0, TextureStageState::AlphaOp);
    // The previous texture has to go back after the draw: drawFrameRate passes a local surface,
    // and the device would otherwise keep pointing at it once it is destroyed.
    Surface* texture = device.getTexture(0);
    device.setTexture(0, &picture);
    device.setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    device.setTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    // The result is dropped on purpose of order: the restoring lines below must run whether or not
    // the quad was drawn.
    static_cast<void>(device.drawPrimitive(PrimitiveType::TriangleStrip, corners, 4));
    device.setTexture(0, texture);
    device.setTextureStageState(0, TextureStageState::ColorOp, colourOp);
    device.setTextureStageState(0, TextureStageState::AlphaOp, alphaOp);
    device.setRenderState(RenderState::ZEnable, zEnable);
    device.setRenderState(RenderState::ZWriteEnable, zWrite);
    device.setRenderState(RenderState::AlphaBlendEnable, alphaBlend);
    device.setRenderState(RenderState::SrcBlend, source);
    device.setRenderState(RenderState::DestBlend, destination);
}

// Yellow text on a transparent picture of its own size.
Image textPicture(const std::string& text) {
    // A memory DC needs a bitmap selected before it can measure text, hence the one-pixel scratch.
    // The font set here must match the one used for drawing, or the text would not fit the
    // measured size.
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    measure.SetFont(*wxNORMAL_FONT);
    const wxSize size = measure.GetTextExtent(text);
    // An empty text measures zero wide, and a bitmap needs at least one pixel each way.
    wxBitmap bitmap(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()), 24);
    {
        // The inner scope ends the DC, which releases the bitmap before it is converted to an
        // image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, 0, 0);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    Image picture(drawn.GetWidth(), drawn.GetHeight());
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            // The text's coverage becomes the alpha of yellow.
            const std::uint32_t alpha = drawn.GetRed(x, y);
            // White text on black makes the red channel the coverage: 0x80 gives 0x80FFFF00, half
            // transparent yellow, and the black ground gives 0x00FFFF00, which blending leaves
            // invisible.
            picture.setArgb(x, y, (alpha << 24) | (C3dIMView::frameRateColour & 0x00FFFFFF));
        }
    }
    return picture;
}

} // namespace

// Without a scene or camera the caller gets a default CameraPose, so callers need no check of
// their own.
CameraPose C3dIMView::cameraPose() const {
    CameraPose pose;
    if (m_scene != nullptr && m_scene->camera() != nullptr) {
        Vec3f direction;
        Vec3f up;
        m_scene->camera()->orientation(direction, up);
        pose.position = toVec3d(m_scene->camera()->position());
        pose.direction = toVec3d(direction);
        pose.up = toVec3d(up);
    }
    return pose;
}

// Does nothing while there is no camera; the pose is not kept for later.
void C3dIMView::setCameraPose(const CameraPose& pose) {
    if (m_scene != nullptr && m_scene->camera() != nullptr) {
        static_cast<void>(m_scene->camera()->setPosition(pose.position));
        static_cast<void>(m_scene->camera()->setOrientation(pose.direction, pose.up));
    }
}

void C3dIMView::renderFrame() {
    if (!m_initialised || !m_device) {
        return; // nothing to draw before the set-up, or after a failed one
    }
    // The canvas must be current before any drawing call, and a frame that cannot get the context
    // is dropped whole, before the animation has moved on.
    CanvasGlContext* context = CanvasGlContext::instance();
    if (context != nullptr && !context->makeCurrentOn(*this)) {
        return;
    }
    takeRectangles();
    // Comes before the animation because it computes the m_animationStep that advanceAnimation
    // takes.
    updateFrameRate();
    if (m_model != nullptr && m_model->isAnimated() && m_model->isPlaying()) {
        static_cast<void>(m_model->advanceAnimation(m_animationStep));
    }
    // Depth is reset to 1.0, the far end, so that the model's first pixels pass the depth test.
    static_cast<void>(m_device->clear(clearTarget | clearZBuffer, m_clearColour, 1.0f));
    // Drawn after the clear and before the model. It writes no depth, so the model always covers
    // it.
    if (m_backgroundOn) {
        drawBackground();
    }
    if (m_device->beginScene()) {
        if (m_model != nullptr && m_material) {
            m_device->setMaterial(*m_material);
            m_model->render(*m_device, m_renderFlags);
        }
        static_cast<void>(m_device->endScene());
    }
    // Drawn last and without a depth test, so the text lies over the model.
    if (m_showFrameRate) {
        drawFrameRate();
    }
    if (presentFrame() == surfaceLost) {
        restoreSurfaces();
    }
}

// Each way out stores its result in m_lastResult as well as returning it, so lastResult() tells
// how the latest attempt ended.
std::int32_t C3dIMView::presentFrame() {
    // An unset hasFrontBuffer counts as a surface that exists; calling an empty std::function
    // would throw.
    if (m_display.hasFrontBuffer && !m_display.hasFrontBuffer()) {
        return m_lastResult = noFrontBuffer;
    }
    // Having nothing to present counts as success, not as a failure.
    if (!m_device || !m_backBuffer) {
        return m_lastResult = 0;
    }
    CanvasGlContext* context = CanvasGlContext::instance();
    if (context != nullptr && !context->makeCurrentOn(*this)) {
        return m_lastResult = static_cast<std::int32_t>(0x80004005u);
    }
    const bool shown = m_device->present(m_renderWidth, m_renderHeight);
    return m_lastResult = shown ? 0 : static_cast<std::int32_t>(0x80004005u);
}

// The meter comes from shared(), which drawFrameRate reads too, so the rate shown and the
// animation step rest on the same count. The frame is reported first so that the step already
// includes it.
void C3dIMView::updateFrameRate() {
    FrameRateMeter& meter = FrameRateMeter::shared();
    meter.frameDrawn(FrameRateMeter::clockNow());
    m_animationStep = static_cast<float>(meter.animationStep(m_animationSpeed));
}

void C3dIMView::drawFrameRate() {
    if (!m_device) {
        return;
    }
    const std::string text = frameRateText(FrameRateMeter::shared().framesPerSecond(), m_renderWidth,
                                           m_renderHeight, 32, m_hardwareInUse);
    // The text is rendered anew for each frame and drawn at its own size in the top-left corner,
    // blended so that only the letters show.
    Surface picture(textPicture(text));
    drawPicture(*m_device, picture, static_cast<float>(picture.width()), static_cast<float>(picture.height()),
                true);
}

// Stretches the stored surface to the current render size without blending. With no surface loaded
// the clear colour stays visible.
void C3dIMView::drawBackground() {
    if (m_background != nullptr && m_device) {
        drawPicture(*m_device, *m_background, static_cast<float>(m_renderWidth),
                    static_cast<float>(m_renderHeight), false);
    }
}

void C3dIMView::LoadBackground(const Image& picture, const wxRect& rect, const wxSize& moduleClient) {
    traceOperation(" in C3dIMView::LoadBackground( ");
    // The background must be switched on before a picture is loaded; otherwise the call leaves any
    // earlier surface as it was.
    if (!m_backgroundOn) {
        return;
    }
    // wxRect's right and bottom are the last pixels inside, so one is added to get exclusive
    // edges: x 10 and width 100 give GetRight() 109 and pass 110.
    const BackgroundCrop crop =
        cropBackground(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1,
                       moduleClient.GetWidth(), moduleClient.GetHeight(), picture.width(), picture.height());
    // The surface has the frame's size; the stretched part of the picture starts at the
    // destination x (a frame hanging off the module's left edge).
    Image surface(std::max(1, rect.GetWidth()), std::max(1, rect.GetHeight()));
    if (!crop.empty()) {
        const Image part = stretchArea(picture, crop.sourceX, crop.sourceY, crop.sourceWidth,
                                       crop.sourceHeight, crop.destinationWidth, crop.destinationHeight);
        for (int y = 0; y < part.height() && y < surface.height(); ++y) {
            // Columns past the surface's right edge are cut off: with a surface 100 wide and
            // destinationX 20, a part 90 wide is copied only for x below 80.
            for (int x = 0; x < part.width() && x + crop.destinationX < surface.width(); ++x) {
                // Alpha is forced to full, so 0x00123456 is stored as 0xFF123456.
                surface.setArgb(x + crop.destinationX, y, part.argb(x, y) | 0xFF000000u);
            }
        }
    }
    // The old surface is replaced only once the new picture is complete.
    m_background = std::make_unique<Surface>(std::move(surface));
}

void C3dIMView::onKeyDown(int virtualKey) {
    traceOperation(" in C3dIMView::OnKeyDown( ");
    if (!m_initialised) {
        return;
    }
    // The key is applied to a copy of the camera's pose. The actions below work from that copy,
    // and the camera itself changes only at the end.
    const ViewKeyResult result = applyViewKey(virtualKey, cameraPose());
    Wub* wub = character();
    switch (result.action) {
    case ViewKeyAction::startAnimation:
        if (wub != nullptr) {
            wub->startAnimation();
        }
        break;
    case ViewKeyAction::toggleSpin:
        if (wub != nullptr) {
            wub->toggleSpin();
        }
        break;
    case ViewKeyAction::writeInitialView:
        if (wub != nullptr && typeOf(*wub) != nullptr) {
            // Uses the pose after the key, not the camera's, which has not been updated yet. The
            // character's type supplies the shift, so without a type nothing is written.
            const InitialView view = initialViewFor(result.pose.position, typeOf(*wub)->positionShift());
            wub->writeInitialView(view.positionShift, view.lookAt);
        }
        break;
    case ViewKeyAction::toggleFlag02:
        m_renderFlags = toggleFlags(m_renderFlags, renderFlag02);
        break;
    case ViewKeyAction::toggleWireframe:
        m_renderFlags = toggleFlags(m_renderFlags, renderWireframe);
        break;
    case ViewKeyAction::cycleGrids:
        m_renderFlags = nextGrids(m_renderFlags);
        break;
    case ViewKeyAction::toggleFrameRate:
        m_showFrameRate = !m_showFrameRate;
        break;
    case ViewKeyAction::none:
        break;
    }
    // Runs for every action, including none, because a key that only moves the camera takes effect
    // here. This function draws nothing itself; the change appears with the next frame.
    setCameraPose(result.pose);
}

// ---- the window's events ----

void C3dIMView::onSize(wxSizeEvent& event) {
    traceOperation(" in C3dIMView::OnSize ");
    event.Skip();
    // Size events can arrive before the set-up, when there is no scene to resize.
    if (!m_initialised) {
        return;
    }
    takeRectangles();
    // A window one pixel high (or less) is not rebuilt.
    if (m_viewportRect.GetHeight() < 2 || m_viewportRect.GetWidth() < 1) {
        return;
    }
    try {
        // The device may be a new object after this, so the scene is given the current device and
        // viewport again before anything is drawn.
        change3DEnvironment();
        takeRectangles();
        m_scene->resize(m_viewportRect.GetWidth(), m_viewportRect.GetHeight());
        m_scene->setDevice(m_device.get());
        m_scene->attachLights(m_viewport);
        renderFrame();
    } catch (const Exception& e) {
        // As every message of this window: logged and shown, and the window goes on.
        m_initialised = false;
        // With m_initialised now false, painting, keys, focus and further size events return
        // early, so a half-built environment is not drawn.
        logError(e.text());
        platform::messageBox(e.text() + restartTail, "");
    }
}

void C3dIMView::onPaint(wxPaintEvent&) {
    traceOperation(" in C3dIMView::OnDraw( ");
    const wxPaintDC dc(this); // the paint is answered; the frame is GL's
    takeRectangles();
    if (m_initialised) {
        renderFrame();
    }
}

void C3dIMView::onFocus(wxFocusEvent& event) {
    traceOperation(event.GetEventType() == wxEVT_SET_FOCUS ? " in C3dIMView::OnSetFocus( "
                                                           : " in C3dIMView::OnKillFocus( ");
    event.Skip();
    if (!m_initialised) {
        return;
    }
    // Only a loss of focus can be taken over by a derived window; gaining focus always goes on to
    // the restore and redraw below.
    if (event.GetEventType() == wxEVT_KILL_FOCUS && handlesKillFocus(event.GetWindow())) {
        return;
    }
    if (m_model != nullptr && m_device) {
        // Textures are restored before the redraw at the end, which would otherwise use them
        // unrestored.
        m_model->textures().restoreAll(m_device.get());
    }
    takeRectangles();
    // The scene is used without a null check: m_initialised being true has to imply that it
    // exists.
    m_scene->resize(m_viewportRect.GetWidth(), m_viewportRect.GetHeight());
    m_scene->setDevice(m_device.get());
    renderFrame();
}

void C3dIMView::onKey(wxKeyEvent& event) {
    try {
        onKeyDown(virtualKeyOf(event));
    } catch (const Exception& e) {
        // Unlike a failed rebuild in onSize, a failed key leaves m_initialised as it is, so the
        // window keeps drawing and taking keys.
        logError(e.text());
        platform::messageBox(e.text() + restartTail, "");
    }
    event.Skip();
}
