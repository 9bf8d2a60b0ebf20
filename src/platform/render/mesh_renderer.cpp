/*
 * Registers the mesh filter and mesh renderer with the type registry.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(MeshFilter)
HM_REGISTER_COMPONENT(MeshRenderer)

}  // namespace hm
