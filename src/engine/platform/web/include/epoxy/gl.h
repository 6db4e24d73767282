#pragma once
// The browser's GL is WebGL2, which is OpenGL ES 3.0: the renderer's epoxy calls map straight
// onto emscripten's GLES3 entry points, and the version queries answer for that context.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
