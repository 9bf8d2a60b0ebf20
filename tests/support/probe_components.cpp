/*
 * Holds the hook log that probes append to and filters it by substring, and registers the three
 * components and the two Probe methods that action lists call by name.
 */
#include "support/probe_components.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm::test {

std::vector<std::string>& HookLog() {
    // Built on first use; lines pile up until a caller clears them.
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> HooksMatching(const std::string& fragment) {
    std::vector<std::string> out;
    for (auto& line : HookLog())
        if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace hm::test

namespace hm {
using test::Probe;
using test::RecordHolder;
using test::ActionHolder;
HM_REGISTER_COMPONENT(ActionHolder)
HM_REGISTER_COMPONENT(Probe)
HM_REGISTER_COMPONENT(RecordHolder)
HM_REGISTER_METHOD(Probe, Ping)
HM_REGISTER_METHOD(Probe, Add)
}  // namespace hm
