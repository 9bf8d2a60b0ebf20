// Variables: what each operation does to the one value a variable holds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kit/bool_variable.hpp"
#include "kit/node_variables.hpp"
#include "kit/number_variables.hpp"
#include "kit/string_variable.hpp"

namespace hm {
namespace {

// A float source and the integer it must become, used for both setting and adding.
struct Rounding {
    float from;
    int expected;
};

class IntVariableFromFloat : public ::testing::TestWithParam<Rounding> {};

TEST_P(IntVariableFromFloat, RoundsToTheNearestAndHalvesToTheEvenNeighbour) {
    FloatVariable source;
    source.value = GetParam().from;
    IntVariable target;
    // No case expects 7, so a Set that left the target alone would be noticed.
    target.value = 7;
    target.Set(&source);
    EXPECT_EQ(target.value, GetParam().expected);
    target.value = 1;
    target.Add(&source);
    // Adding rounds the source first: 1 and 2.5 give 1 + 2 = 3. For INT_MAX the sum must stay at
    // the limit, and the test avoids computing 1 + INT_MAX itself because signed overflow is
    // undefined.
    EXPECT_EQ(target.value, GetParam().expected == INT_MAX ? INT_MAX : 1 + GetParam().expected);
}

// The last three are values an int cannot hold: 1e10 and infinity stop at INT_MAX, and NaN counts
// as 0, so adding it leaves the target at 1.
INSTANTIATE_TEST_SUITE_P(Cases, IntVariableFromFloat,
                         ::testing::Values(Rounding{2.5f, 2}, Rounding{3.5f, 4}, Rounding{-2.5f, -2},
                                           Rounding{-3.5f, -4}, Rounding{2.4f, 2}, Rounding{2.6f, 3},
                                           Rounding{-0.4f, 0}, Rounding{1e10f, INT_MAX},
                                           Rounding{INFINITY, INT_MAX}, Rounding{NAN, 0}));

TEST(NumberVariables, AnAbsentSourceChangesNothingAndAnIntSourceIsTakenAsAFloat) {
    FloatVariable f;
    f.value = 1.25f;
    IntVariable i;
    i.value = 3;
    // The cast picks the overload that takes a variable.
    f.Set(static_cast<const NumberVariable*>(nullptr));
    f.Add(static_cast<const NumberVariable*>(nullptr));
    i.Set(static_cast<const NumberVariable*>(nullptr));
    EXPECT_EQ(f.value, 1.25f);
    EXPECT_EQ(i.value, 3);
    f.Add(&i);
    // 1.25 + 3 = 4.25: the integer is added without the float losing its fraction.
    EXPECT_EQ(f.value, 4.25f);
    f.Set(&i);
    EXPECT_EQ(f.value, 3.0f);
    EXPECT_EQ(NumberAsFloat(&i), 3.0f);
    EXPECT_EQ(NumberAsFloat(nullptr), 0.0f);
}

TEST(NumberVariables, AnIntegerStopsAtTheEndsOfItsRange) {
    IntVariable i;
    i.value = INT_MAX - 1;
    // The plain sum would be INT_MAX + 4, past the range; the result must stop at the end and not
    // wrap to a negative number. The lower end is checked the same way.
    i.Add(5);
    EXPECT_EQ(i.value, INT_MAX);
    i.value = INT_MIN + 1;
    i.Add(-5);
    EXPECT_EQ(i.value, INT_MIN);
}

TEST(NodeArrayVariable, ReplaceAtStoresOnlyInsideTheArray) {
    Node a("A");
    Node b("B");
    NodeArrayVariable array;
    array.Init(2);
    ASSERT_EQ(array.Length(), 2);
    EXPECT_FALSE(array.value[0]);
    // With length 2 the valid indexes are 0 and 1. Anything outside is ignored, without an error
    // and without growing the array.
    array.ReplaceAt(&a, 1);
    array.ReplaceAt(&b, 2);  // at the length: nothing
    array.ReplaceAt(&b, -1);
    EXPECT_EQ(array.value[1].Get(), &a);
    EXPECT_FALSE(array.value[0]);
    EXPECT_EQ(array.Length(), 2);
    array.Init(-3);  // refused: the array stays
    EXPECT_EQ(array.Length(), 2);
    array.Clear();
    EXPECT_EQ(array.Length(), 0);
    // After Clear even index 0 lies outside, so storing does not bring the array back.
    array.ReplaceAt(&a, 0);
    EXPECT_EQ(array.Length(), 0);
}

TEST(NodeVariable, ANodeThatIsGoneReadsAsAbsent) {
    NodeVariable variable;
    NodeVariable copy;
    {
        // The inner block ends this node's life while both variables still refer to it. They don't
        // keep it alive, and both must then read as absent, including the one set from the other.
        Node temporary("Temporary");
        variable.Set(&temporary);
        copy.Set(&variable);
        EXPECT_EQ(copy.value.Get(), &temporary);
    }
    EXPECT_FALSE(variable.value);
    EXPECT_FALSE(copy.value);
}

TEST(BoolAndStringVariables, Operations) {
    BoolVariable flag;
    BoolVariable other;
    other.value = true;
    flag.Set(&other);
    EXPECT_TRUE(flag.value);
    flag.Reverse();
    EXPECT_FALSE(flag.value);
    EXPECT_TRUE(flag.Compare(false));
    EXPECT_FALSE(flag.Compare(&other));
    // The flag is false here, so this shows that an absent variable is not taken as a false one:
    // comparing with it gives false whatever the flag holds.
    EXPECT_FALSE(flag.Compare(static_cast<const BoolVariable*>(nullptr)));

    StringVariable text;
    EXPECT_TRUE(text.IsEmptyOrNull());
    text.Set(std::string("20"));
    EXPECT_FALSE(text.IsEmptyOrNull());
    text.Clear();
    EXPECT_TRUE(text.IsEmptyOrNull());
}

}  // namespace
}  // namespace hm
