// The number variables: shared settings assets holding one float (FloatVariable) or one
// 32-bit integer (IntVariable), with NumberVariable as their common base so that a
// comparison or a slider can take either.
#pragma once

#include "platform/assets/asset.hpp"

namespace hm {

// The common base; it holds no value of its own and is never loaded by itself.
class NumberVariable : public Asset {};

class FloatVariable : public NumberVariable {
    HM_ASSET(FloatVariable)
public:
    float value = 0;

    void Fields(FieldVisitor& f) override { f("value", value); }

    void Set(float newValue) { value = newValue; }
    // A FloatVariable gives its value, an IntVariable its value as a float; an absent source
    // changes nothing.
    void Set(const NumberVariable* source);
    void Add(float amount) { value += amount; }
    void Add(const NumberVariable* source);
};

class IntVariable : public NumberVariable {
    HM_ASSET(IntVariable)
public:
    int value = 0;

    void Fields(FieldVisitor& f) override { f("value", value); }

    void Set(int newValue) { value = newValue; }
    // A FloatVariable source is rounded to the nearest integer, halves to the even neighbour
    // (2.5 gives 2, 3.5 gives 4); an absent source changes nothing.
    void Set(const NumberVariable* source);
    // Stops at the ends of the int range instead of wrapping round.
    void Add(int amount);
    void Add(const NumberVariable* source);
};

// The nearest integer, halves to the even neighbour; beyond the int range it stops at the
// range's ends, and a value that is not a number gives 0.
int RoundToEvenInt(float value);
// The variable's value as a float (an IntVariable converted); absent or any other kind: 0.
float NumberAsFloat(const NumberVariable* variable);

}  // namespace hm
