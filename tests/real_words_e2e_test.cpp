// Real words, comparisons and flag logic typed at the prompt: each case builds
// a stack, runs words, and the whole stack is then printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::stack_after;

// One row: a line typed at the prompt and the text the stack should then print as.
struct Case {
  const char* input;
  const char* stack;  // deepest first
};

// The suites below share this one test body; each only adds a table of rows, named after their
// input.
class RealStackCase : public ::testing::TestWithParam<Case> {};

TEST_P(RealStackCase, LeavesStack) { EXPECT_EQ(stack_after(GetParam().input), GetParam().stack) << GetParam().input; }

// Numbers print with 12 significant digits: 1e12 would need 13, so it takes the exponent form.
// Dividing by zero, or by the not-a-number 0e400, leaves the dividend. Text such as :abc counts as
// 0 in a sum, and a word short of operands leaves the stack as it found it. The product of 0 and
// -1 keeps its minus sign.
INSTANTIATE_TEST_SUITE_P(Arithmetic, RealStackCase, ::testing::Values(
    Case{"7 2 -", "5"},
    Case{"2 7 -", "-5"},
    Case{"0.1 0.2 +", "0.3"},
    Case{"2.5 4 *", "10"},
    Case{"0 -1 *", "-0"},
    Case{"7 2 \\", "3.5"},
    Case{"1 3 \\", "0.333333333333"},
    Case{"7 0 \\", "7"},
    Case{"7 0e400 \\", "7"},
    Case{"1e12 1 *", "1e+12"},
    Case{"1 100000 \\", "1e-05"},
    Case{"123456789012345 1 *", "1.23456789012e+14"},
    Case{"2 10 power", "1024"},
    Case{"2 -1 power", "0.5"},
    Case{":abc 2 +", "2"},
    Case{"5 +", "5"},
    Case{"+", ""}),
    named_by_input<&Case::input>);

// Angles are in radians: arcsin of 1 is half of pi, 1.57079632679. On an empty stack sqrt and exp
// do nothing, so the last row prints an empty stack.
INSTANTIATE_TEST_SUITE_P(Mathematics, RealStackCase, ::testing::Values(
    Case{"2 sqrt", "1.41421356237"},
    Case{"0 sin 0 cos 1 tan", "0 1 1.55740772465"},
    Case{"1 arcsin 0 arcsin -1 arcsin", "1.57079632679 0 -1.57079632679"},
    Case{"1 arccos 0 arccos -1 arccos", "0 1.57079632679 3.14159265359"},
    Case{"1 arctan 0.5 arcsin", "0.785398163397 0.523598775598"},
    Case{"0 exp 1 exp", "1 2.71828182846"},
    Case{"sqrt exp", ""}),
    named_by_input<&Case::input>);

// A comparison takes both operands and leaves y or n. With not-a-number on either side the outcome
// is not that of the C++ operators: isequal, lessthan and ltorequal say y, while not_isequal,
// greater and gtorequal say n. A change to plain ==, < or <= would break those rows.
INSTANTIATE_TEST_SUITE_P(RealComparisons, RealStackCase, ::testing::Values(
    Case{"3 3 isequal 3 4 isequal 3 3.0 isequal", "y n y"},
    Case{"3 4 not_isequal 3 3 not_isequal", "y n"},
    Case{"2 3 lessthan 3 2 lessthan 3 3 lessthan", "y n n"},
    Case{"3 3 ltorequal 4 3 ltorequal", "y n"},
    Case{"2.5 2.4 greater 3 3 greater", "y n"},
    Case{"3 3 gtorequal 2 3 gtorequal", "y n"},
    // 0e400 reads as zero times infinity: not a number.
    Case{"0e400 5 isequal 5 0e400 not_isequal 0e400 5 lessthan", "y n y"},
    Case{"0e400 5 ltorequal 0e400 5 greater 5 0e400 gtorequal", "y n n"},
    Case{"3 isequal", "3"}),
    named_by_input<&Case::input>);

// Operands become whole numbers before they are compared, so 2.5 is not greater than 2.4: both are
// 2. 2147483648 is one past the largest signed 32-bit value and compares as less than 0.
INSTANTIATE_TEST_SUITE_P(IntegerComparisons, RealStackCase, ::testing::Values(
    Case{"3 3.0 intequal 3 4 eqn", "y n"},
    Case{"3 4 not_intequal 3 3 neqn", "y n"},
    Case{"2.5 2.4 intgreater 3 2 intgreater", "n y"},
    Case{"5 5 intgtorequal 4 5 intgtorequal", "y n"},
    Case{"2147483648 0 intlessthan 0 0 intlessthan", "y n"},
    Case{"-1 0 intltorequal 1 0 intltorequal", "y n"},
    Case{"1 intequal", "1"}),
    named_by_input<&Case::input>);

// Both bounds of a range are inclusive where the rows reach them: 10 lies within 1 to 10. The
// words differ in what they leave: range keeps the value under its flag, with drops it, and test
// and t keep it only on a mismatch. 4 and 4.9 match under t because the fraction is ignored.
// affirm keeps a positive value under y but replaces 0 with n. fact gives -1 for 0 and for -3, and
// 1 for 5.
INSTANTIATE_TEST_SUITE_P(RangesAndTests, RealStackCase, ::testing::Values(
    Case{"5 1 10 range", "5 y"},
    Case{"0 1 10 range", "0 n"},
    Case{"1 10 range", "1 10"},
    Case{"11 1 10 with", "n"},
    Case{"10 1 10 with", "y"},
    Case{"1 10 with", "1 10"},
    Case{"4 4 test", "y"},
    Case{"4 5 test", "4 n"},
    Case{"4 4.9 t 7 8 t", "y 7 n"},
    Case{"4 test", "4"},
    Case{"3 affirm", "3 y"},
    Case{"0 affirm -1 a", "n n"},
    Case{"0 noz 7 noz", "n y"},
    Case{"1 f2y 0 f2y 1 ispro -1 ispro", "y n y n"},
    Case{"-1 issigned 0 issigned", "y n"},
    Case{"0 isbasis :x isbasis 1 isbasis", "y y n"},
    Case{"1 isdance 2 isdance", "y n"},
    Case{"2 equalstwo 4 equalstwo 4 equalsfour 2 equalsfour", "y n y n"},
    Case{"0 fact 5 fact -3 fact", "-1 1 -1"}),
    named_by_input<&Case::input>);

// Only the exact text y counts as true: Y, 1 and yes are false, so "not" turns Y and yes into y.
// The three-operand words need three values; with two, tripleand leaves the stack unchanged.
INSTANTIATE_TEST_SUITE_P(FlagLogic, RealStackCase, ::testing::Values(
    Case{":y not :n not :x not :Y not", "n y y y"},
    Case{":yes not }} not", "y y"},
    Case{":y :y and :y :Y and :y :n and :n :n and", "y n n n"},
    Case{":y :n orr :n :n orr :1 :yes orr", "y n n"},
    Case{":y :n xor :y :y xor :n :n xor", "y n n"},
    Case{":y :y :y tripleand :y :y :n tripleand", "y n"},
    Case{":n :n :y tripleorr :n :n :n tripleorr", "y n"},
    Case{":y and", "y"},
    Case{":y :y tripleand", "y y"}),
    named_by_input<&Case::input>);

// Letter case and trailing blanks do not matter, but a blank inside the text does: "x y" differs
// from xy. On a match teq leaves just y; on a mismatch it keeps the first text under n.
INSTANTIATE_TEST_SUITE_P(TextEquality, RealStackCase, ::testing::Values(
    Case{"}xyz } :XYZ eq", "y"},
    Case{"}x y} :xy eq", "n"},
    Case{"}} }   } eq", "y"},
    Case{":abc :ABC teq", "y"},
    Case{":abc :abd teq", "abc n"},
    Case{":abc eq", "abc"}),
    named_by_input<&Case::input>);

// The search is for nan anywhere in the output because a not-a-number may print with a sign, as
// -nan.
TEST(RealWords, OutsideTheDomainIsNotANumber) {
  for (const char* line : {"2 arcsin", "-2 arccos", "-1 sqrt"}) {
    const std::string r = stack_after(line);
    EXPECT_NE(r.find("nan"), std::string::npos) << line << " gave " << r;
  }
}

// The 25 is printed first and the pop then finds a, which shows that the number left the stack.
// With nothing on the stack, nothing is moved or printed.
TEST(RealWords, StackToRichMovesTheReal) {
  EXPECT_EQ(e2e::printed(":a 2.5e1 stktorich (lnr pop\n"), "25\na\n");
  EXPECT_EQ(e2e::printed("stktorich (lnr\n"), "");
}

}  // namespace
