// DrawCounts: what one drawn frame asked of the GPU — triangles and draw calls of every pass,
// buffer uploads, and the shadow map's part of it. `--stats` sums them up over a run.
#pragma once

namespace hm {

struct DrawCounts {
    long triangles = 0;  // every pass, the shadow map's included
    long draws = 0;
    long uploads = 0;  // meshes whose buffers were filled (new, changed, or drawn for one frame)
    long uploadBytes = 0;
    long shadowTriangles = 0;  // of those, drawn into the shadow map
    long shadowDraws = 0;
    long standingShadowRedraws = 0;  // 1 in a frame that drew the standing casters' map again
    long culled = 0;                 // meshes left out as wholly outside the camera's view
    int viewWidth = 0, viewHeight = 0;  // the 3D view's target (smaller at a render scale below 1)
    long framePixels = 0;
    long redrawnPixels = 0;  // of those, drawn again; the rest kept the last frame's picture
    double shadowSeconds = 0;        // the time spent issuing the shadow map's pass
};

}  // namespace hm
