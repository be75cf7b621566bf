#include "hub/views/CanvasGlContext.h"

#include "core/settings/Log.h"

#include <wx/frame.h>

namespace {

CanvasGlContext*& installed() {
    static CanvasGlContext* context = nullptr;
    return context;
}

} // namespace

const int* CanvasGlContext::canvasAttributes() {
    static const int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, 0};
    return attributes;
}

CanvasGlContext* CanvasGlContext::install() {
    if (installed() != nullptr) {
        return installed();
    }
    // Off the screen and out of the task bar; shown, because a canvas that was never shown
    // cannot be made current.
    auto* home = new wxFrame(nullptr, wxID_ANY, "GL", wxPoint(-64, -64), wxSize(1, 1),
                             wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxBORDER_NONE);
    auto* canvas = new wxGLCanvas(home, wxID_ANY, canvasAttributes(), wxPoint(0, 0), wxSize(1, 1));
    home->Show();
    // A context of the driver's default profile: on this display a 3.3 core context fails now
    // and then in its first step, while the default one is a 4.5 compatibility context that
    // has everything the device uses.
    auto context = std::make_unique<wxGLContext>(canvas);
    if (!context->IsOK() || !context->SetCurrent(*canvas)) {
        logError("No OpenGL context could be made on the display's canvases");
        home->Destroy();
        return nullptr;
    }
    auto* made = new CanvasGlContext(home, canvas, std::move(context));
    installed() = made;
    platform::gfx::GlContext::install(std::unique_ptr<platform::gfx::GlContext>(made));
    return made;
}

CanvasGlContext* CanvasGlContext::instance() {
    return installed();
}

CanvasGlContext::CanvasGlContext(wxFrame* home, wxGLCanvas* homeCanvas, std::unique_ptr<wxGLContext> context)
    : m_home(home), m_homeCanvas(homeCanvas), m_context(std::move(context)) {}

CanvasGlContext::~CanvasGlContext() {
    if (installed() == this) {
        installed() = nullptr;
    }
    m_context.reset();
    if (m_home) {
        m_home->Destroy();
    }
}

bool CanvasGlContext::makeCurrent() {
    if (m_current) {
        return true;
    }
    if (!m_home) {
        return false;
    }
    m_current = m_homeCanvas;
    return m_context->SetCurrent(*m_homeCanvas);
}

bool CanvasGlContext::makeCurrentOn(wxGLCanvas& canvas) {
    if (m_current.get() == &canvas) {
        return true;
    }
    m_current = &canvas;
    return m_context->SetCurrent(canvas);
}
