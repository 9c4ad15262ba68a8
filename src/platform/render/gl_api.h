#pragma once
// OpenGL 3.3 core and OpenGL ES 3.0 entry points: the renderer calls only what both have.
// A phone build takes the ES 3.0 header; on a desktop Mesa's libGL exports every entry point
// (and dispatches them to an ES context as well), so the prototypes are enough.
#if defined(__ANDROID__) || defined(CROWNHOLD_GLES_ONLY)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
