#pragma once
// The OpenGL 3.3 core entry points, as exported by the vendor-neutral GL library. Included by
// the .cpp files of this folder only.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
