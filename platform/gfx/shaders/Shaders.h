#pragma once
// The GLSL sources of the device's program. Each lives in a file of this folder; the build turns
// them into these constants (a generated Shaders.cpp), so the program never reads them at run time.

namespace platform::gfx::shaders {

extern const char* const device3DVertex;
extern const char* const device3DFragment;

} // namespace platform::gfx::shaders
