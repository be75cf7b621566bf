/*
 * Keeps the process's single graphics maker in a function-local static, which is created empty on
 * first use.
 */
#include "core/catalogue/WubGraphics.h"

namespace {

std::unique_ptr<WubGraphics>& theGraphics() {
    static std::unique_ptr<WubGraphics> graphics;
    return graphics;
}

} // namespace

void WubGraphics::install(std::unique_ptr<WubGraphics> graphics) {
    theGraphics() = std::move(graphics);
}

WubGraphics* WubGraphics::installed() {
    return theGraphics().get();
}
