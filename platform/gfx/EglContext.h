#pragma once
// An off-screen OpenGL 3.3 core context through EGL: Mesa's surfaceless platform first, then the
// default display with a small pbuffer. Needs no window system.

#include "platform/gfx/GlContext.h"

#include <memory>

namespace platform::gfx {

class EglContext : public GlContext {
public:
    // None when neither way gives a context; the reason goes to the error log.
    static std::unique_ptr<EglContext> create();
    ~EglContext() override;

    [[nodiscard]] bool makeCurrent() override;

private:
    EglContext() = default;

    void* m_display {nullptr};
    void* m_surface {nullptr};
    void* m_context {nullptr};
};

} // namespace platform::gfx
