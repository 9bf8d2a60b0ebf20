// Reading a --dump file in tests: its nodes are trees (a dump loads back as a scene), and
// each carries its run-time "path", "activeInHierarchy" and world pose beside its fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/json_fields.hpp"

namespace hm::test {

// Every node of the dump's scene, parents before children, in file order.
std::vector<const Json*> DumpedNodes(const Json& dump);
// The dumped node at this path, or null.
const Json* DumpedNode(const Json& dump, std::string_view path);
// The dumped component of this type on a dumped node, or null.
const Json* DumpedComponent(const Json& node, std::string_view type);

}  // namespace hm::test
