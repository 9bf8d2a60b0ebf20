// The one JSON line a headless run prints at its end. The shell writes scene, frames and
// seconds; game systems add their own fields through contributors.
#pragma once

#include <functional>

#include "platform/assets/json_fields.hpp"

namespace hm {

using SummaryContributor = std::function<void(Json& summary)>;

class RunSummary {
public:
    static bool AddContributor(SummaryContributor contributor);
    static Json Build(const std::string& scene, long frames, double seconds);
};

}  // namespace hm
