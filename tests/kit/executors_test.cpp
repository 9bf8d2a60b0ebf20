// Executors: conditions and comparisons run one of their two wired lists; a missing input is
// logged with the node's name and runs neither.
#include <gtest/gtest.h>

#include <string>

#include "kit/conditional_events.hpp"
#include "kit/number_comparisons.hpp"
#include "platform/core/log.hpp"
#include "support/kit_scene.hpp"

namespace hm {
namespace {

using test::AddOne;

// "Low" and "High" count the runs of the two lists of the executor on "Panel/Check".
std::string ExecutorScene(const std::string& component, const std::string& lowList, const std::string& highList,
                          const std::string& fields) {
    // The text is joined from raw strings, so lowList and highList go in as bare JSON keys and
    // must be the names the component really uses. The fields argument is pasted in as it is: key
    // and value pairs with commas between them but none in front. The comma before it is added
    // only when it is not empty, since a trailing comma would make the JSON invalid.
    return R"({"nodes": [
      {"name": "Low", "components": [{"component": "Probe"}]},
      {"name": "High", "components": [{"component": "Probe"}]},
      {"name": "Target"},
      {"name": "Panel", "children": [{"name": "Check", "components": [{"component": ")" +
           component + R"(", ")" + lowList + R"(": )" + AddOne("Low") + R"(, ")" + highList + R"(": )" + AddOne("High") +
           (fields.empty() ? "" : ", " + fields) + "}]}]}]}";
}

// Tests create their assets before Load, because the scene text refers to them by "@kit_test/..."
// names. After that they raise the component on "Panel/Check" and read the result from the two
// counters.
class Executors : public test::KitSceneTest {
protected:
    // Which list ran: "low", "high", "none" or "both".
    std::string Outcome() {
        // Both counts are read before either counter is cleared. Each call therefore reports only
        // the runs since the previous call, and a test can raise several times in one scene.
        const int low = Count("Low");
        const int high = Count("High");
        At<test::Probe>("Low").counter = 0;
        At<test::Probe>("High").counter = 0;
        if (low == 1 && high == 0) return "low";
        if (low == 0 && high == 1) return "high";
        // Counts other than a single run of one list also end here as "both". A list that ran
        // twice (low 2, high 0) thus fails the test instead of passing as "low".
        return low == 0 && high == 0 ? "none" : "both";
    }
    std::string Raise() {
        // The component is looked up by its shared base type, so one helper raises conditions and
        // comparisons alike.
        At<EventExecutionOnComponent>("Panel/Check").Raise();
        return Outcome();
    }
};

// One case of a variable compared with a fixed number. With intVariable set, variableValue is cut
// to an int, so such cases must use whole numbers.
struct Comparison {
    const char* name;
    bool intVariable;
    float variableValue;
    float fixedNumber;
    const char* expected;
};

// Executors is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class FixedNumberComparison : public Executors, public ::testing::WithParamInterface<Comparison> {};

TEST_P(FixedNumberComparison, RunsLowerOnlyBelowTheNumberAndEqualityCountsAsHigher) {
    const Comparison& c = GetParam();
    // Either kind is stored under the same name "number", so the scene text below serves both.
    if (c.intVariable) AddAsset<IntVariable>("number").value = static_cast<int>(c.variableValue);
    else AddAsset<FloatVariable>("number").value = c.variableValue;
    // std::to_string writes 2.5 as 2.500000, which is still a valid JSON number.
    Load(ExecutorScene("NumberToNumberVariable_Comparison", "IfVariableIsLower", "IfVariableIsHigher",
                       R"("targetVariable": "@kit_test/number.json", "fixedNumber": )" + std::to_string(c.fixedNumber)));
    EXPECT_EQ(Raise(), c.expected);
}

// The integer cases tell the rounding rules apart. 2 against 2.5 gives "high" because 2 < 2 is
// false, while a float comparison or rounding halves up would give "low". 3 against 3.5 gives
// "low" because 3 < 4, while cutting off the fraction would compare 3 with 3 and give "high".
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedNumberComparison,
    ::testing::Values(Comparison{"FloatEqual", false, 2, 2, "high"}, Comparison{"FloatBelow", false, 1.9f, 2, "low"},
                      Comparison{"FloatAbove", false, 2.1f, 2, "high"},
                      // 2.5 rounds to 2 and 3.5 to 4 before an integer is compared.
                      Comparison{"IntEqualToTheRoundedHalf", true, 2, 2.5f, "high"},
                      Comparison{"IntBelowTheRoundedHalf", true, 3, 3.5f, "low"},
                      Comparison{"IntEqualToTheRoundedUpHalf", true, 4, 3.5f, "high"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Executors, TwoVariablesAreComparedAsFloatsAndEqualityCountsAsHigher) {
    IntVariable& first = AddAsset<IntVariable>("first");
    FloatVariable& second = AddAsset<FloatVariable>("second");
    Load(ExecutorScene("NumberVariableToNumberVariable_Comparison", "IfValue1IsLower", "IfValue1IsHigher",
                       R"("value1": "@kit_test/first.json", "value2": "@kit_test/second.json")"));
    // The values are set after Load, so this also shows that the component reads its variables at
    // each raise and keeps no copy from loading.
    first.value = 3;
    second.value = 3;
    EXPECT_EQ(Raise(), "high");
    // 3 < 3.25 holds only between floats. If the second value were rounded to 3 first, the two
    // would be equal and the result "high".
    second.value = 3.25f;
    EXPECT_EQ(Raise(), "low");
    first.value = 4;
    EXPECT_EQ(Raise(), "high");
}

TEST_F(Executors, ABoolConditionRunsTheListOfItsValue) {
    BoolVariable& flag = AddAsset<BoolVariable>("flag");
    Load(ExecutorScene("ConditionalEvent_BoolVariable", "IfFalse", "IfTrue", R"("targetBool": "@kit_test/flag.json")"));
    // Nothing has set the flag yet, so this raise relies on a new BoolVariable being false.
    EXPECT_EQ(Raise(), "low");
    flag.value = true;
    EXPECT_EQ(Raise(), "high");
}

TEST_F(Executors, ANodeConditionAsksWhetherTheNodeIsActiveInTheScene) {
    Load(R"({"nodes": [
      {"name": "Low", "components": [{"component": "Probe"}]},
      {"name": "High", "components": [{"component": "Probe"}]},
      {"name": "Parent", "children": [{"name": "Target"}]},
      {"name": "Panel", "children": [{"name": "Check", "components": [{"component": "ConditionalEvent_NodeState",
        "targetNode": "Parent/Target", "IfFalse": )" + AddOne("Low") + R"(, "IfTrue": )" + AddOne("High") + "}]}]}]}");
    // Parent and target are both on at this point, which gives the true side before the parent is
    // switched off.
    EXPECT_EQ(Raise(), "high");
    // A condition that looked only at the target's own switch would still answer "high" below.
    // "Panel" is a separate root, so switching off "Parent" does not touch the node that holds the
    // condition.
    NodeAt("Parent").SetActive(false);  // the target itself stays switched on
    EXPECT_EQ(Raise(), "low");
}

TEST_F(Executors, RaiseWhenEnabledAndWhenDisabled) {
    AddAsset<BoolVariable>("flag").value = true;
    Load(ExecutorScene("ConditionalEvent_BoolVariable", "IfFalse", "IfTrue",
                       R"("targetBool": "@kit_test/flag.json", "raiseWhenEnabled": true, "raiseWhenDisabled": true)"));
    // Outcome is called without Raise: the list must have run during Load, when the component was
    // enabled.
    EXPECT_EQ(Outcome(), "high");
    // Switching the node off disables the component, and that alone must run the list once more.
    NodeAt("Panel/Check").SetActive(false);
    EXPECT_EQ(Outcome(), "high");
    // The previous Outcome cleared the counters, so "none" below speaks only for the switching on
    // that follows. raiseWhenDisabled stays true and must not fire on enabling.
    At<EventExecutionOnComponent>("Panel/Check").raiseWhenEnabled = false;
    NodeAt("Panel/Check").SetActive(true);
    EXPECT_EQ(Outcome(), "none");
}

// One executor with an input left out. The fields text is empty or wires just one of two
// variables, and line is the complete text expected in the log.
struct MissingInput {
    const char* name;
    const char* component;
    const char* lowList;
    const char* highList;
    const char* fields;
    const char* line;
};

class MissingVariable : public Executors, public ::testing::WithParamInterface<MissingInput> {};

// Three lines name the node, the two-variable comparison its path.
TEST_P(MissingVariable, LogsItsLineNamingTheNodeAndRunsNeitherList) {
    const MissingInput& c = GetParam();
    // Only the two-number cases name this asset. It gives them one valid input, so the other one
    // is the only thing missing.
    AddAsset<IntVariable>("number");
    Load(ExecutorScene(c.component, c.lowList, c.highList, c.fields));
    // The capture starts after Load, so the count of one below covers just what the raise logs.
    LogCapture log;
    EXPECT_EQ(Raise(), "none");
    // ASSERT stops the test here when nothing was logged, before Lines()[0] would read past the
    // end of an empty list.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_EQ(log.Lines()[0], c.line);
}

// The two-number comparison appears twice, once without each input, because either missing
// variable must be enough to stop it. "Check" is the node's name and "Panel/Check" its path.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingVariable,
    ::testing::Values(
        MissingInput{"BoolVariable", "ConditionalEvent_BoolVariable", "IfFalse", "IfTrue", "",
                     "Bool Variable not assigned on Conditional Event Check"},
        MissingInput{"NodeState", "ConditionalEvent_NodeState", "IfFalse", "IfTrue", "",
                     "Node not assigned on Conditional Event Check"},
        MissingInput{"FixedNumber", "NumberToNumberVariable_Comparison", "IfVariableIsLower", "IfVariableIsHigher", "",
                     "No number variable assigned in a fixed number to numberVariable comparison! Check"},
        MissingInput{"SecondOfTwoNumbers", "NumberVariableToNumberVariable_Comparison", "IfValue1IsLower",
                     "IfValue1IsHigher", R"("value1": "@kit_test/number.json")",
                     "Number variable comparison doesn't have variables assigned! Panel/Check"},
        MissingInput{"FirstOfTwoNumbers", "NumberVariableToNumberVariable_Comparison", "IfValue1IsLower",
                     "IfValue1IsHigher", R"("value2": "@kit_test/number.json")",
                     "Number variable comparison doesn't have variables assigned! Panel/Check"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hm
