// The main-stack shape words and the integer words, typed at the prompt: each
// case builds a stack, runs a word, and the whole stack is then printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::stack_after;

// One row is the line typed and the whole stack it must leave, its texts joined by single spaces.
// An empty text shows as two quotes, an empty stack as an empty string.
struct Case {
  const char* input;
  const char* stack;  // deepest first
};

class StackCase : public ::testing::TestWithParam<Case> {};

TEST_P(StackCase, LeavesStack) { EXPECT_EQ(stack_after(GetParam().input), GetParam().stack) << GetParam().input; }

// The words one to six copy that many texts from the top as a block. Those from bridge to nirvana
// copy a single text, counted from the top: bridge the 2nd, tantra the 3rd, and so on to nirvana
// the 8th. With too few texts the stack stays as it was.
INSTANTIATE_TEST_SUITE_P(Copies, StackCase, ::testing::Values(
    Case{"5 one", "5 5"},
    Case{"}} one", "'' ''"},
    Case{":a :b two", "a b a b"},
    Case{"1 2 3 three", "1 2 3 1 2 3"},
    Case{"1 2 3 4 four", "1 2 3 4 1 2 3 4"},
    Case{"1 2 3 4 5 five", "1 2 3 4 5 1 2 3 4 5"},
    Case{":a 2 3 4 5 :f six", "a 2 3 4 5 f a 2 3 4 5 f"},
    Case{":x six", "x"},
    Case{"1 2 bridge", "1 2 1"},
    Case{"1 2 3 tantra", "1 2 3 1"},
    Case{"1 2 3 4 yantra", "1 2 3 4 1"},
    Case{"1 2 3 4 5 mantra", "1 2 3 4 5 1"},
    Case{"1 2 3 4 5 6 dhyana", "1 2 3 4 5 6 1"},
    Case{"1 2 3 4 5 6 7 purusha", "1 2 3 4 5 6 7 1"},
    Case{"1 2 3 4 5 6 7 8 nirvana", "1 2 3 4 5 6 7 8 1"},
    Case{"2 3 4 5 6 7 8 nirvana", "2 3 4 5 6 7 8"},
    Case{"1 bridge", "1"}),
    named_by_input<&Case::input>);

// Positions count from the top, once the number itself is off: 3 select on a b c lifts a to the
// top, and 2 pick on a b copies a. A position out of range is still taken off and nothing else
// changes, but a number with no text below it stays.
INSTANTIATE_TEST_SUITE_P(Moves, StackCase, ::testing::Values(
    Case{":a :b switch", "b a"},
    Case{":a switch", "a"},
    Case{":a :b :c angel", "b c a"},
    Case{":a :b angel", "a b"},
    Case{":a :b rm", "a"},
    Case{"rm rmgently 1 pop", "1"},
    Case{":a :b rmgently", "a"},
    Case{":a :b :c 3 select", "b c a"},
    Case{":a :b :c 1 select", "a b c"},
    Case{":a :b :c 2 select", "a c b"},
    Case{":a :b :c 4 select", "a b c"},
    Case{":a :b :c 0 select", "a b c"},
    Case{":a :b 2 pick", "a b a"},
    Case{":a :b 3 pick", "a b"},
    Case{":a :b :c 2 remove", "a c"},
    Case{":a :b :c -1 remove", "a b c"},
    Case{":a :b :c 2 severalrm", "a"},
    Case{":a :b :c 3 severalrm", ""},
    Case{":a :b :c 4 severalrm", "a b c"},
    Case{"2 pick", "2"},
    Case{"1 select", "1"},
    Case{"1 remove", "1"},
    Case{"1 severalrm", "1"}),
    named_by_input<&Case::input>);

// The count is taken off even when it is zero or negative and nothing is pushed.
INSTANTIATE_TEST_SUITE_P(Rows, StackCase, ::testing::Values(
    Case{":a 3 tops", "a 1 1 1"},
    Case{":a 0 tops", "a"},
    Case{":a -2 tops", "a"},
    Case{":a 2 os", "a 0 0"},
    Case{":a -1 os", "a"},
    Case{"tops os", ""}),
    named_by_input<&Case::input>);

// Results wrap at 32 bits. Division cuts towards zero and mod keeps the dividend's sign: -7 by 2
// gives -3 and -1. Divisor 0 leaves the dividend for div and 0 for mod. inc4th adds four times the
// top: 1 + 4 * 2 = 9. Shift counts keep their low five bits, so 33 shifts by 1 and -1 by 31. A
// text counts as its leading number, 12 for 12xy and 0 for abc.
INSTANTIATE_TEST_SUITE_P(TwoOperands, StackCase, ::testing::Values(
    Case{"10 3 sub", "7"},
    Case{"3 10 sub", "-7"},
    Case{"2147483647 1 add", "-2147483648"},
    Case{"-2147483648 1 sub", "2147483647"},
    Case{"65536 65536 mul", "0"},
    Case{"-3 4 mul", "-12"},
    Case{"7 2 div", "3"},
    Case{"-7 2 div", "-3"},
    Case{"7 0 div", "7"},
    Case{"-2147483648 -1 div", "-2147483648"},
    Case{"-7 2 mod", "-1"},
    Case{"7 -2 mod", "1"},
    Case{"7 0 mod", "0"},
    Case{"-2147483648 -1 mod", "0"},
    Case{"1 2 inc4th", "9"},
    Case{"1 33 bitsleft", "2"},
    Case{"1 -1 bitsleft", "-2147483648"},
    Case{"1 32 bitsleft", "1"},
    Case{"-8 1 bitsright", "-4"},
    Case{"-2147483648 31 bitsright", "-1"},
    Case{"12xy :abc add", "12"},
    Case{":a 5 add", "5"},
    Case{"5 add", "5"}),
    named_by_input<&Case::input>);

// A literal with add or sub behind it in compiled code, whatever its text
// and whatever lies below it.
INSTANTIATE_TEST_SUITE_P(LiteralThenAddInDefinitions, StackCase, ::testing::Values(
    Case{"//sublime zq 2147483647 1 add -2147483648 1 sub super| zq", "-2147483648 2147483647"},
    Case{"//sublime zq 007 add +5 sub 5.9 add -2147483648 sub super| 10 zq", "-2147483631"},
    Case{"//sublime zq 3 sub super| :007 zq :12xy zq :a zq :-0 zq", "4 9 -3 -3"},
    Case{"//sublime zq 12345678901234 add 1 add super| :abcdefghijklmnopq zq", "1942892531"},
    Case{"//sublime zq 99999999 add 9 sub :4x add super| 1 zq", "99999995"},
    Case{"//sublime zq 5 add super| zq", "5"},
    Case{"//sublime zq 5 add :b sub super| :a zq", "5"}),
    named_by_input<&Case::input>);

// The div words with a fixed divisor round down: -7 div2 gives -4, where -7 2 div gives -3. The
// mod words still take the dividend's sign, so the two do not fit together for negatives: -7 div4
// is -2 and -7 mod4 is -3, yet -2 * 4 - 3 is -11. The lowest number has no positive twin and stays
// itself under negate, sg and abs.
INSTANTIATE_TEST_SUITE_P(OneOperand, StackCase, ::testing::Values(
    Case{"5 inc 5 inc4 5 inc8 5 inc12 5 inc16 5 inc20 5 inc24", "6 9 13 17 21 25 29"},
    Case{"0 inc28 0 inc32 0 inc36 0 inc40 -44 inc44 0 inc48 0 add4", "28 32 36 40 0 48 4"},
    Case{"2147483647 inc", "-2147483648"},
    Case{"5 dec 5 dec4 5 sub4 -2147483648 dec", "4 1 1 2147483647"},
    Case{"21 twice -9 square 7 hundreth", "42 81 700"},
    Case{"65536 square 1073741824 twice", "0 -2147483648"},
    Case{"5 negate -5 sg -2147483648 negate -2147483648 sg", "-5 5 -2147483648 -2147483648"},
    Case{"-5 abs 5 abs -2147483648 abs", "5 5 -2147483648"},
    Case{"007 heal +5 heal 12xy heal :xyz heal }} heal", "7 5 12 0 0"},
    Case{"3 mul2 3 mul4 3 mul8 3 mul16 3 mul8bt 3 mul16bt", "6 12 24 48 768 196608"},
    Case{"65536 mul16bt 1073741824 mul2", "0 -2147483648"},
    Case{"-7 div2 -7 div4 -7 div8 -7 div16 -1 div8bt -1 div16bt", "-4 -2 -1 -1 -1 -1"},
    Case{"100 div2 100 div4 100 div8 100 div16 65536 div8bt 65536 div16bt", "50 25 12 6 256 1"},
    Case{"-7 mod2 -7 mod4 -7 mod8 -17 mod16 -300 mod8bt -65537 mod16bt", "-1 -3 -7 -1 -44 -1"},
    Case{"7 mod2 300 mod8bt 65537 mod16bt", "1 44 1"},
    Case{"inc", ""}),
    named_by_input<&Case::input>);

// The top is applied to both texts below it and taken off: 10 20 3 bothadd leaves 13 and 23. With
// only two texts nothing is done and the 3 stays.
INSTANTIATE_TEST_SUITE_P(Both, StackCase, ::testing::Values(
    Case{"10 20 3 bothadd", "13 23"},
    Case{"10 20 3 bothsub", "7 17"},
    Case{"10 -20 3 bothmul", "30 -60"},
    Case{"9 -9 2 bothdiv", "4 -4"},
    Case{"9 -9 0 bothdiv", "9 -9"},
    Case{"9 -9 0 bothmod", "0 0"},
    Case{"9 -9 2 bothmod", "1 -1"},
    Case{"-2147483648 5 -1 bothdiv", "-2147483648 -5"},
    Case{"-2147483648 5 -1 bothmod", "0 0"},
    Case{"2147483647 1 1 bothadd", "-2147483648 2"},
    Case{"20 3 bothadd", "20 3"},
    Case{"20 3 bothsub", "20 3"},
    Case{"20 3 bothmul", "20 3"},
    Case{"20 3 bothdiv", "20 3"},
    Case{"20 3 bothmod", "20 3"}),
    named_by_input<&Case::input>);

TEST(IntegerWords, RandomNumberIsDigitsOnly) {
  const std::string r = stack_after("rffg");
  // An empty text would pass both checks below, so it is ruled out first.
  ASSERT_FALSE(r.empty());
  EXPECT_LE(r.size(), 10u);
  EXPECT_EQ(r.find_first_not_of("0123456789"), std::string::npos) << r;
}

TEST(IntegerWords, RowsStopAtTheMainStackCapacity) {
  // 2223 texts at most: two dropped, then 2220 more, leave exactly one.
  EXPECT_EQ(stack_after("3000 tops rm rm 2220 severalrm", 3), "1");
  // A huge count must end at the capacity too. The two rm make room for the 2220 itself, which a
  // full stack would not take.
  EXPECT_EQ(stack_after("2147483647 os rm rm 2220 severalrm", 3), "0");
  // Copies at capacity do nothing either, and the stack stays usable.
  EXPECT_EQ(stack_after("3000 tops six one bridge rm rm 2220 severalrm 5 add", 3), "6");
}

// In the last check 13569 is 53 * 256 + 1: the length byte 1 comes first in memory and the code 53
// of the character 5 second, read as a little-endian number.
TEST(IntegerWords, CompiledLiteralThenAddLeavesWhatAPushAndAPopLeave) {
  // Next to a full stack the literal is not pushed and add takes the two
  // texts below; one below full it is.
  const std::string fill = "//sublime zfill for// 7 |next super|\n//sublime zq 1 add super|\n";
  // With 2223 sevens the 1 finds no room and add makes 7 + 7 = 14; with 2222 it fits, and 7 + 1 =
  // 8.
  EXPECT_EQ(e2e::printed(fill + "2223 zfill zq pop\n"), "14\n");
  EXPECT_EQ(e2e::printed(fill + "2222 zfill zq pop\n"), "8\n");
  // The slot above the top still names the literal's block, which still
  // holds its text (length 1, then '5': 13569 read as a number).
  for (const char* op : {"add", "sub"})
    EXPECT_EQ(e2e::printed("//sublime zq :a 7 5 " + std::string(op) + " pop pop super|\n" +
                           "zq 0 getmem switch pop inc4 inc4 inc4 peek peek pop\n"),
              std::string(op) == "add" ? "12\na\n4\n13569\n" : "2\na\n4\n13569\n");
}

}  // namespace
