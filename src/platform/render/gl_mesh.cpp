/*
 * Packs meshes into interleaved vertex and index buffers and draws them as triangles. GlMeshCache
 * finds a lasting mesh's copy by its address and refills it when its version differs, while
 * streamed meshes take reusable slots in call order. Both routes add to the same upload totals.
 * EndFrame belongs after the frame's last draw, since it frees idle copies, makes the slots
 * reusable and advances the frame number that ages are measured by.
 */
#include "platform/render/gl_mesh.hpp"

#include <vector>

namespace hm {
namespace {

// Ten tightly packed floats, 40 bytes; Upload takes its stride and offsets from here.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
};

}  // namespace

GlMesh::~GlMesh() {
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::Upload(const ProceduralMesh& mesh) {
    // The vertex array remembers the attribute layout and the index buffer, so this setup is
    // needed only once.
    if (!vertexArray_) {
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    // Normals and colours count only with exactly one per vertex; otherwise the whole array is
    // ignored, which keeps the indexing below in range.
    const bool hasNormals = normals.size() == positions.size();
    const bool hasColors = colors.size() == positions.size();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vector3 p = positions[i];
        // Meshes without normals (flat fans) are lit as if facing up.
        Vector3 n = hasNormals ? normals[i] : Vector3::up();
        Color c = hasColors ? colors[i] : Color::white();
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<GLuint> indices(mesh.triangles().begin(), mesh.triangles().end());
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_DYNAMIC_DRAW);
    // No index buffer is bound here: the vertex array bound above brings its own, and without it
    // another mesh's indices would be overwritten.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(), GL_DYNAMIC_DRAW);
    indexCount_ = static_cast<GLsizei>(indices.size());
    // Four vertices and six indices make 4 * 40 + 6 * 4 = 184 bytes.
    uploadedBytes_ = static_cast<long>(vertices.size() * sizeof(Vertex) + indices.size() * sizeof(GLuint));
}

void GlMesh::Draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

const GlMesh& GlMeshCache::Get(const ProceduralMesh& mesh, const std::weak_ptr<const ProceduralMesh>& owner) {
    Entry& entry = entries_[&mesh];
    const bool owned = !owner.expired();
    // Ordering owners both ways compares their control blocks, which works even after the old mesh
    // has expired. A new mesh at a reused address is thus noticed when its version happens to
    // match.
    const bool replaced = entry.gpu && entry.owned && (entry.owner.owner_before(owner) || owner.owner_before(entry.owner));
    if (!entry.gpu || replaced || entry.version != mesh.version()) {
        if (!entry.gpu) entry.gpu = std::make_unique<GlMesh>();
        entry.gpu->Upload(mesh);
        ++uploads_;
        uploadBytes_ += entry.gpu->uploadedBytes();
        entry.version = mesh.version();
        entry.owner = owner;
        entry.owned = owned;
    }
    entry.lastFrame = frame_;
    return *entry.gpu;
}

const GlMesh& GlMeshCache::Stream(const ProceduralMesh& mesh) {
    // Each call in a frame takes its own slot, so an earlier returned mesh keeps its content; the
    // pool grows to the busiest frame's count.
    if (streamUsed_ == stream_.size()) stream_.push_back(std::make_unique<GlMesh>());
    GlMesh& gpu = *stream_[streamUsed_++];
    gpu.Upload(mesh);
    ++uploads_;
    uploadBytes_ += gpu.uploadedBytes();
    return gpu;
}

void GlMeshCache::EndFrame(int maxIdleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool gone = it->second.owned && it->second.owner.expired();
        // With the limit at 120, a mesh last used in frame 10 survives the call in frame 130 and
        // goes in frame 131.
        if (gone || frame_ - it->second.lastFrame > static_cast<std::uint64_t>(maxIdleFrames)) it = entries_.erase(it);
        else ++it;
    }
    streamUsed_ = 0;
    ++frame_;
}

}  // namespace hm
