/*
 * Converts between the two number kinds so that Set, Add and the comparisons accept either. The
 * SourceAs helpers find the concrete kind and report whether there is a value; without one the
 * variables stay unchanged, while NumberAsFloat falls back to 0. Int results are kept in range by
 * RoundToEvenInt and SaturatingAdd.
 */
#include "kit/number_variables.hpp"

#include <climits>
#include <cmath>

#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(FloatVariable)
HM_REGISTER_ASSET(IntVariable)
HM_REGISTER_ASSET_METHOD_OF(FloatVariable, Set, void (FloatVariable::*)(float))
HM_REGISTER_ASSET_METHOD_OF(FloatVariable, Add, void (FloatVariable::*)(float))
HM_REGISTER_ASSET_METHOD_OF(IntVariable, Set, void (IntVariable::*)(int))
HM_REGISTER_ASSET_METHOD_OF(IntVariable, Add, void (IntVariable::*)(int))

namespace {

int SaturatingAdd(int a, int b) {
    int sum = 0;
    // Signed overflow is undefined in C++, hence the builtin. It needs both numbers on the same
    // side of zero, so the sign of b tells which end was passed: INT_MAX plus 1 stays INT_MAX.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// The source's value as an int, or nothing for an absent source.
bool SourceAsInt(const NumberVariable* source, int& out) {
    // The cast of a null pointer gives null, so an absent source falls through to false.
    if (const auto* f = dynamic_cast<const FloatVariable*>(source)) {
        out = RoundToEvenInt(f->value);
        return true;
    }
    if (const auto* i = dynamic_cast<const IntVariable*>(source)) {
        out = i->value;
        return true;
    }
    return false;
}

bool SourceAsFloat(const NumberVariable* source, float& out) {
    if (const auto* f = dynamic_cast<const FloatVariable*>(source)) {
        out = f->value;
        return true;
    }
    if (const auto* i = dynamic_cast<const IntVariable*>(source)) {
        out = static_cast<float>(i->value);
        return true;
    }
    return false;
}

}  // namespace

int RoundToEvenInt(float value) {
    if (std::isnan(value)) return 0;
    // Done in double, where every float and both ends of the int range are exact.
    const double v = value;
    double whole = std::floor(v);
    const double fraction = v - whole;
    // The floor keeps the fraction non-negative below zero too: -2.5 gives whole -3 and fraction
    // 0.5, and as -3 is odd the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    // The ends are tested before the cast, which is undefined for a double outside the int range;
    // infinities stop here as well.
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}

float NumberAsFloat(const NumberVariable* variable) {
    float value = 0;
    return SourceAsFloat(variable, value) ? value : 0.0f;
}

void FloatVariable::Set(const NumberVariable* source) {
    float v = 0;
    if (SourceAsFloat(source, v)) value = v;
}

void FloatVariable::Add(const NumberVariable* source) {
    float v = 0;
    if (SourceAsFloat(source, v)) value += v;
}

void IntVariable::Add(int amount) { value = SaturatingAdd(value, amount); }

void IntVariable::Set(const NumberVariable* source) {
    int v = 0;
    if (SourceAsInt(source, v)) value = v;
}

void IntVariable::Add(const NumberVariable* source) {
    int v = 0;
    // The source is rounded before the sum: 1 plus a source of 2.5 gives 3.
    if (SourceAsInt(source, v)) Add(v);
}

}  // namespace hm
