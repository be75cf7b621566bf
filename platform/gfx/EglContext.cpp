/*
 * Makes an OpenGL 3.3 core context without a window, trying a surfaceless display first and the
 * default display with a 1×1 pbuffer second. create() stores the display, context and, on the
 * second route, the surface in the object, and hands it out only once makeCurrent() has succeeded.
 * makeCurrent() and the destructor work from those handles alone; a null surface stands for the
 * surfaceless route.
 */
#include "platform/gfx/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

namespace platform::gfx {

namespace {

// Must run straight after the failed step: eglGetError reports the most recent EGL call on the
// thread and resets the code.
std::string eglErrorText(const char* step) {
    char text[128];
    std::snprintf(text, sizeof text, "EGL: %s failed, error 0x%x", step,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

// eglCreateContext makes a context for the API bound at that moment, so both callers bind
// EGL_OPENGL_API first; EGL's initial binding is OpenGL ES.
EGLContext createCoreContext(EGLDisplay display, EGLConfig config) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

} // namespace

std::unique_ptr<EglContext> EglContext::create() {
    std::unique_ptr<EglContext> result(new EglContext);
    std::string failure;

    // Surfaceless: no config and no surface at all; the device renders into its own framebuffer.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // A null entry point skips to the pbuffer route, as does a display that cannot be had or
    // initialised.
    if (getPlatformDisplay != nullptr) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE) {
            eglBindAPI(EGL_OPENGL_API);
            EGLContext context = createCoreContext(display, EGL_NO_CONFIG_KHR);
            if (context != EGL_NO_CONTEXT) {
                // The handles go in before the call because makeCurrent() reads them from the
                // object.
                result->m_display = display;
                result->m_context = context;
                if (result->makeCurrent()) {
                    return result;
                }
                failure = eglErrorText("eglMakeCurrent (surfaceless)");
            } else {
                // The error text is taken before eglTerminate, which would replace the code with
                // its own result.
                failure = eglErrorText("eglCreateContext (surfaceless)");
                eglTerminate(display);
            }
        }
    }

    // The default display with a 1×1 pbuffer.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        result->m_display = nullptr;
        result->m_context = nullptr;
        std::fprintf(stderr, "%s; %s\n", failure.c_str(), eglErrorText("eglInitialize").c_str());
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_API);
    // The colour sizes are minimums. No depth is asked for, since the device draws into buffers of
    // its own.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, leaving count at 0, so both answers are
    // tested.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count == 0) {
        eglTerminate(display);
        return nullptr;
    }
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    EGLContext context = createCoreContext(display, config);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        return nullptr;
    }
    result->m_display = display;
    result->m_surface = surface;
    result->m_context = context;
    // The object already owns the handles here, so its destructor cleans up on this return.
    if (!result->makeCurrent()) {
        return nullptr;
    }
    return result;
}

// Unbinds first, because EGL only marks a current context or surface for deletion and keeps it
// alive. The display goes last, as both destroy calls need it initialised.
EglContext::~EglContext() {
    if (m_display != nullptr) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != nullptr) {
            eglDestroyContext(m_display, m_context);
        }
        if (m_surface != nullptr) {
            eglDestroySurface(m_display, m_surface);
        }
        eglTerminate(m_display);
    }
}

bool EglContext::makeCurrent() {
    if (m_display == nullptr || m_context == nullptr) {
        return false;
    }
    // The same surface serves for drawing and reading; with EGL_NO_SURFACE the context is bound
    // without a default framebuffer.
    const EGLSurface surface = m_surface != nullptr ? static_cast<EGLSurface>(m_surface) : EGL_NO_SURFACE;
    return eglMakeCurrent(m_display, surface, surface, m_context) == EGL_TRUE;
}

} // namespace platform::gfx
