#pragma once
// OpenGL for the renderer: libepoxy on the desktop (3.3 core or ES 3.0, as the
// context is), the browser's WebGL 2 (ES 3.0) on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace engine
