// The draw list of one camera's view: every visible renderer of the scenes turned into
// meshes with a transform and a look, split into the opaque pass, the see-through pass
// (farthest first) and the shadow casters. Lines and particles become meshes built for
// this view, facing its camera. No GL here; the OpenGL renderer consumes the list.
//
// On the lean paths (FramePaths) a mesh wholly outside the camera's view is left out of the
// passes (it may still cast a shadow into the view), and a round primitive is drawn at the
// level of detail its size on screen calls for, one level coarser in the shadow map.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/matrix4.hpp"
#include "platform/render/procedural_mesh.hpp"

namespace hm {

class Scene;
class Camera;

struct DrawItem {
    const ProceduralMesh* mesh = nullptr;
    // What the item was made from (its renderer), so a frame can tell it from last frame's.
    const void* source = nullptr;
    // Set for meshes owned by game code, which may be freed and replaced between frames.
    std::weak_ptr<const ProceduralMesh> owner;
    Matrix4 model;
    Matrix4 normalMatrix;  // rotation over scale: turns the mesh's normals into the world
    Color color{1, 1, 1, 1};
    bool lit = true;
    bool transparent = false;
    bool doubleSided = false;
    bool castShadows = true;
    bool receiveShadows = true;
    bool perFrame = false;  // the mesh is one of the list's frameMeshes
    float specular = 0;     // 0 matte .. 1 mirror-like highlight
    float distance = 0;  // from the camera to the item's origin
};

struct DrawList {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // farthest first
    std::vector<DrawItem> shadowCasters;
    long culled = 0;  // items left out as wholly outside the view
    // Meshes built for this view (line ribbons, particle billboards), owned by the list.
    std::vector<std::unique_ptr<ProceduralMesh>> frameMeshes;
};

// `pixelHeight`: the height of the picture the camera draws into (levels of detail).
DrawList CollectDrawList(const std::vector<Scene*>& scenes, const Camera& camera, int pixelHeight);
// Every enabled camera of the scenes, in rising depth order.
std::vector<Camera*> CollectCameras(const std::vector<Scene*>& scenes);

}  // namespace hm
