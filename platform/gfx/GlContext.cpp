/*
 * Keeps the process's single context in a function-local static, filled either by install() or by
 * the first shared() call, which falls back to an EGL context. Later shared() calls make the
 * stored one current again.
 */
#include "platform/gfx/GlContext.h"

#include "platform/gfx/EglContext.h"
#include "platform/gfx/GlFunctions.h"

#include <cstdio>

namespace platform::gfx {

namespace {

struct SharedState {
    std::unique_ptr<GlContext> context;
    bool tried {false};
};

SharedState& state() {
    static SharedState instance;
    return instance;
}

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

} // namespace

std::string GlContext::description() {
    if (!makeCurrent()) {
        return {};
    }
    return glText(GL_VENDOR) + " | " + glText(GL_RENDERER) + " | " + glText(GL_VERSION);
}

GlContext* GlContext::shared() {
    SharedState& s = state();
    // One attempt only: after a failure tried stays set, so later calls return null without
    // retrying or logging again.
    if (!s.context && !s.tried) {
        s.tried = true;
        s.context = EglContext::create();
        if (!s.context) {
            std::fprintf(stderr, "No OpenGL context could be made\n");
        }
    }
    if (s.context && !s.context->makeCurrent()) {
        return nullptr;
    }
    return s.context.get();
}

void GlContext::install(std::unique_ptr<GlContext> context) {
    SharedState& s = state();
    s.context = std::move(context);
    s.tried = true;
}

// Only looks at the stored pointer; unlike shared(), it neither creates a context nor makes one
// current.
bool GlContext::available() {
    return state().context != nullptr;
}

} // namespace platform::gfx
