// The OpenGL ES 3.0 API the renderer draws with: through libepoxy on the desktop (which also
// runs it on desktop OpenGL 3.3), and as WebGL 2 through Emscripten's GLES3 headers in a browser.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hm {

// Whether the context is desktop OpenGL (whose shaders say "#version 330 core") rather than
// OpenGL ES or WebGL ("#version 300 es").
inline bool GlIsDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace hm
