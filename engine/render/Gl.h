#pragma once

// The OpenGL API the backend draws with: libepoxy's loader on the desktop (OpenGL 3.3 core or
// OpenGL ES 3.0), emscripten's OpenGL ES 3.0 on the browser's WebGL 2 in the browser build.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
