// LumethAnalytics: the second start of the analytics service, made when its scene starts;
// the service absorbs a start it has already had.
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class LumethAnalytics : public Component {
    HM_COMPONENT(LumethAnalytics)
public:
    void Start() override;
};

}  // namespace hm
