// StringVariable: a shared settings asset holding one text (a label's content, a name).
#pragma once

#include <string>

#include "platform/assets/asset.hpp"

namespace hm {

class StringVariable : public Asset {
    HM_ASSET(StringVariable)
public:
    std::string value;

    void Fields(FieldVisitor& f) override { f("value", value); }

    void Set(std::string newValue) { value = std::move(newValue); }
    // An absent source changes nothing.
    void Set(const StringVariable* source) {
        if (source) value = source->value;
    }
    bool IsEmptyOrNull() const { return value.empty(); }
    void Clear() { value.clear(); }
};

}  // namespace hm
