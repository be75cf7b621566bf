#pragma once
// The process's one OpenGL context on the toolkit's GL canvases: every 3D window draws with it,
// so textures and programs are shared. A 1 × 1 canvas of its own, in a borderless window off the
// screen, keeps it usable while no 3D window exists (GLX needs a drawable to make it current).

#include "platform/gfx/GlContext.h"

#include <wx/glcanvas.h>
#include <wx/weakref.h>

#include <memory>

class wxFrame;

class CanvasGlContext final : public platform::gfx::GlContext {
public:
    // The attribute list every canvas of the program is made with (the context must fit them all).
    static const int* canvasAttributes();

    // Makes the context and installs it as the process's one; the one already installed when
    // called again. Null when no GL context can be made on the display.
    static CanvasGlContext* install();
    // The installed one, or null.
    static CanvasGlContext* instance();

    ~CanvasGlContext() override;

    // Current on the canvas last made current while it lives, else on the context's own canvas.
    [[nodiscard]] bool makeCurrent() override;
    // Current on this canvas (a 3D window about to draw or present).
    [[nodiscard]] bool makeCurrentOn(wxGLCanvas& canvas);

private:
    CanvasGlContext(wxFrame* home, wxGLCanvas* homeCanvas, std::unique_ptr<wxGLContext> context);

    wxWeakRef<wxFrame> m_home;
    wxGLCanvas* m_homeCanvas; // a child of m_home
    std::unique_ptr<wxGLContext> m_context;
    wxWeakRef<wxGLCanvas> m_current;
};
