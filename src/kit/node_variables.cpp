/*
 * Registers the node variables and guards the array's sizing and storing, so that a length or
 * position out of range leaves the contents as they were.
 */
#include "kit/node_variables.hpp"

#include <string>

#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"

namespace hm {

HM_REGISTER_ASSET(NodeVariable)
HM_REGISTER_ASSET(NodeArrayVariable)
HM_REGISTER_ASSET(NodeTemplateVariable)
HM_REGISTER_ASSET_METHOD(NodeVariable, Clear)
HM_REGISTER_ASSET_METHOD(NodeArrayVariable, Clear)
HM_REGISTER_ASSET_METHOD(NodeArrayVariable, Init)

void NodeArrayVariable::Init(int length) {
    // Checked before the cast below, which would turn -1 into a huge size; 65536 passes and 65537
    // is refused.
    if (length < 0 || length > kMaxLength) {
        Log::Warning("NodeArrayVariable " + assetPath() + ": no array of " + std::to_string(length) + " entries");
        return;
    }
    // Old entries are dropped, even when the length stays the same.
    value.assign(static_cast<std::size_t>(length), Ref<Node>());
}

void NodeArrayVariable::ReplaceAt(Node* node, int pos) {
    if (pos < 0 || pos >= Length()) return;
    value[static_cast<std::size_t>(pos)] = node;
}

}  // namespace hm
