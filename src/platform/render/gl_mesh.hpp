// Meshes on the GPU: one vertex array per ProceduralMesh (position, normal, colour
// interleaved), uploaded again whenever the mesh's version changes. Meshes not drawn for a
// while are freed, so view cones and bullets that come and go do not pile up.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/render/gl_api.hpp"

#include "platform/render/procedural_mesh.hpp"

namespace hm {

class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Replaces the buffers' content with the mesh.
    void Upload(const ProceduralMesh& mesh);
    void Draw() const;
    bool empty() const { return indexCount_ == 0; }
    long triangles() const { return indexCount_ / 3; }
    // What the last Upload sent.
    long uploadedBytes() const { return uploadedBytes_; }

private:
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    long uploadedBytes_ = 0;
};

class GlMeshCache {
public:
    // The GPU copy of a mesh, uploaded if it is new or has changed. `owner` is set for meshes
    // that game code may free: a new mesh at the address of a freed one is then not mistaken
    // for it.
    const GlMesh& Get(const ProceduralMesh& mesh, const std::weak_ptr<const ProceduralMesh>& owner);
    // A mesh drawn this frame only (line ribbons, particles): one shared buffer, refilled.
    const GlMesh& Stream(const ProceduralMesh& mesh);
    // Frees the meshes not asked for during the last `maxIdleFrames` frames.
    void EndFrame(int maxIdleFrames = 120);
    std::size_t size() const { return entries_.size(); }
    // Uploads since the last call, and their bytes.
    std::pair<long, long> TakeUploads() { return {std::exchange(uploads_, 0), std::exchange(uploadBytes_, 0)}; }

private:
    struct Entry {
        std::unique_ptr<GlMesh> gpu;
        std::uint64_t version = 0;
        std::weak_ptr<const ProceduralMesh> owner;
        bool owned = false;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<const ProceduralMesh*, Entry> entries_;
    std::vector<std::unique_ptr<GlMesh>> stream_;
    std::size_t streamUsed_ = 0;
    std::uint64_t frame_ = 1;
    long uploads_ = 0, uploadBytes_ = 0;
};

}  // namespace hm
