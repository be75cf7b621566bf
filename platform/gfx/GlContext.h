#pragma once
// The one OpenGL context of the process, shared by every canvas and device. A window toolkit
// installs its own before the first use; otherwise an off-screen context is made on demand.

#include <memory>
#include <string>

namespace platform::gfx {

class GlContext {
public:
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    virtual ~GlContext() = default;

    [[nodiscard]] virtual bool makeCurrent() = 0;
    // What the context reports: "vendor | renderer | version".
    std::string description();

    // The process's context, made current; none when no context can be made (logged once).
    static GlContext* shared();
    // Installs a toolkit's context as the process's one; only before the first shared().
    static void install(std::unique_ptr<GlContext> context);
    // True while some context of ours is current on this thread (textures may be deleted).
    static bool available();
};

} // namespace platform::gfx
