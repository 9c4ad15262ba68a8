#pragma once
// OpenGL 3.3 entry points.  Mesa's libGL exports them all, so the prototypes are enough.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
