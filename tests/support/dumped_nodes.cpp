/*
 * Flattens the node trees of a parsed dump and finds nodes and components in them. The results
 * point into the caller's Json, which must outlive them unchanged.
 */
#include "support/dumped_nodes.hpp"

namespace hm::test {

std::vector<const Json*> DumpedNodes(const Json& dump) {
    std::vector<const Json*> out;
    auto nodes = dump.find("nodes");
    if (nodes == dump.end() || !nodes->is_array()) return out;
    std::vector<const Json*> open;
    // Pushed in reverse because the stack hands back the last entry first: roots A and D, with B
    // and C below A, come out as A, B, C, D.
    for (auto it = nodes->rbegin(); it != nodes->rend(); ++it) open.push_back(&*it);
    while (!open.empty()) {
        const Json* node = open.back();
        open.pop_back();
        out.push_back(node);
        if (auto children = node->find("children"); children != node->end() && children->is_array())
            for (auto it = children->rbegin(); it != children->rend(); ++it) open.push_back(&*it);
    }
    return out;
}

const Json* DumpedNode(const Json& dump, std::string_view path) {
    // With a repeated path, the first in file order wins.
    for (const Json* node : DumpedNodes(dump))
        if (node->value("path", "") == path) return node;
    return nullptr;
}

const Json* DumpedComponent(const Json& node, std::string_view type) {
    auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return nullptr;
    for (const Json& component : *components)
        if (component.value("component", "") == type) return &component;
    return nullptr;
}

}  // namespace hm::test
