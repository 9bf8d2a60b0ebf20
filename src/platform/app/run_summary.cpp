/*
 * Builds the summary from three basic fields, then passes it to the contributors in order of
 * registration; a later one can overwrite an earlier field.
 */
#include "platform/app/run_summary.hpp"

#include <vector>

namespace hm {
namespace {
std::vector<SummaryContributor>& Contributors() {
    // Created on first use, so registration works during static initialisation.
    static std::vector<SummaryContributor> list;
    return list;
}
}  // namespace

bool RunSummary::AddContributor(SummaryContributor contributor) {
    Contributors().push_back(std::move(contributor));
    return true;
}

Json RunSummary::Build(const std::string& scene, long frames, double seconds) {
    Json summary;
    summary["scene"] = scene;
    summary["frames"] = frames;
    summary["seconds"] = seconds;
    for (auto& c : Contributors()) c(summary);
    return summary;
}

}  // namespace hm
