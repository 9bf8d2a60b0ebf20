// FramePaths: the switch between the lean frame (levels of detail, culling, the cached shadow
// map, physics syncs of moved bodies only, view cones traced only when drawn) and the frame as
// it was before them. The old paths stay so that one build measures both side by side
// (`--old-frame-paths`, or HARROWMARK_OLD_FRAME_PATHS=1 for every process a tool starts) and a
// test compares their pictures. The lean paths are the default.
#pragma once

namespace hm {

class FramePaths {
public:
    static bool lean();
    static void SetLean(bool lean);
};

}  // namespace hm
