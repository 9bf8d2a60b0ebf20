/*
 * Registers PointerProbe and its three value methods by name, so scene JSON can attach and wire
 * them.
 */
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/ui/ui_test_support.hpp"

namespace hm::test {
HM_REGISTER_COMPONENT(PointerProbe)
HM_REGISTER_METHOD(PointerProbe, OnValue)
HM_REGISTER_METHOD(PointerProbe, OnIndex)
HM_REGISTER_METHOD(PointerProbe, OnFlag)
}  // namespace hm::test
