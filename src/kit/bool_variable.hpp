// BoolVariable: a shared settings asset holding one bool that designers wire between scenes
// (a condition's input, a toggle's or a button's state).
#pragma once

#include "platform/assets/asset.hpp"

namespace hm {

class BoolVariable : public Asset {
    HM_ASSET(BoolVariable)
public:
    bool value = false;

    void Fields(FieldVisitor& f) override { f("value", value); }

    void Set(bool newValue) { value = newValue; }
    // An absent source changes nothing.
    void Set(const BoolVariable* source);
    void Reverse() { value = !value; }
    bool Compare(bool other) const { return value == other; }
    // False when the other variable is absent.
    bool Compare(const BoolVariable* other) const;
};

}  // namespace hm
