// Small look-ups the menu's handlers share: a named child of a referenced node and the
// widgets on it. Each answers null when a node or a widget is missing, so a handler can skip it.
#pragma once

#include <string_view>

#include "platform/core/node.hpp"
#include "platform/ui/text.hpp"

namespace hm::menu_nodes {

// A descendant by "a/b" path of child names.
inline Node* ChildOf(const Ref<Node>& parent, std::string_view path) {
    return parent ? parent->Find(path) : nullptr;
}

inline ui::Text* TextOf(Node* node) { return node ? node->GetComponent<ui::Text>() : nullptr; }

inline ui::Text* ChildText(const Ref<Node>& parent, std::string_view path) { return TextOf(ChildOf(parent, path)); }

}  // namespace hm::menu_nodes
