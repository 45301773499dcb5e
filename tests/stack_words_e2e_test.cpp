// The simple and rich stacks typed at the prompt: copies, arithmetic with
// each stack's operand order, the numbered slots and the windows that calls
// from compiled code get, and the moves between the stacks, including the
// return stack, which never resumes outside live code.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "stacks/cell_stack.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;

// Each row is a typed program and the exact text it must print. The prefixes ~, $ and ^ push on
// the simple, rich and var stacks and a bare number on the main one; (lns, (lnr, (lnv and pop
// print and remove the top of each. A print word that finds its stack empty prints nothing, so
// surplus ones at the end of a row also prove the depth. The closing tests use the CellStack
// template directly, on arrays small enough to fill.
struct Case {
  const char* input;
  const char* expected;
};

class StackWords : public ::testing::TestWithParam<Case> {};

TEST_P(StackWords, PrintExactly) { EXPECT_EQ(printed(GetParam().input), GetParam().expected) << GetParam().input; }

// With 10, 20, 30 on the stack, position 3 is the 10: selects moves it to the top, picks copies it
// there and removes takes it out. Positions 0 and 4 are outside the three items, so the last row
// keeps its stack; the numbers themselves are still consumed, which leaves x for pop.
INSTANTIATE_TEST_SUITE_P(SimpleShape, StackWords, ::testing::Values(
    Case{"~1 ~2 ~3 threes (lns (lns (lns (lns (lns (lns (lns\n", "3\n2\n1\n3\n2\n1\n"},
    Case{"~1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 nirvanas (lns (lns\n", "1\n8\n"},
    Case{"~1 ~2 bridges (lns (lns (lns (lns\n", "1\n2\n1\n"},
    Case{"~1 ~2 ~3 angels (lns (lns (lns\n~1 ~2 switchs (lns (lns\n", "1\n3\n2\n1\n2\n"},
    Case{"rms ones twos ~5 rms (lns\n", ""},
    Case{"~1 ~2 freshsimple ones (lns\n", ""},
    Case{"~10 ~20 ~30 3 selects (lns (lns (lns (lns\n", "10\n30\n20\n"},
    Case{"~10 ~20 ~30 3 removes (lns (lns (lns\n", "30\n20\n"},
    Case{"~10 ~20 ~30 3 picks (lns (lns (lns (lns (lns\n", "10\n30\n20\n10\n"},
    Case{"~10 ~20 ~30 :x 0 picks 4 selects 4 removes (lns (lns (lns (lns pop\n", "30\n20\n10\nx\n"}),
    named_by_input<&Case::input>);

// subs and divs take the top as the left operand, 10 - 3 and 7 / 2, but mods takes the item below
// it, -7 mod 2. A zero divisor gives back the dividend for divs and 0 for mods. Results wrap at 32
// bits, and a shift count keeps its low five bits, so 33 shifts by 1.
INSTANTIATE_TEST_SUITE_P(SimpleArithmetic, StackWords, ::testing::Values(
    Case{"~3 ~10 subs (lns\n~2 ~7 divs (lns\n~0 ~7 divs (lns\n", "7\n3\n7\n"},
    Case{"~-7 ~2 mods (lns\n~7 ~0 mods (lns\n~-1 ~-2147483648 divs (lns\n", "-1\n0\n-2147483648\n"},
    Case{"~1 ~33 bitslefts (lns\n~-8 ~1 bitsrights (lns\n", "2\n-4\n"},
    Case{"~2147483647 ~1 adds (lns\n~65536 ~65536 muls (lns\n", "-2147483648\n0\n"},
    Case{"~-2147483648 negates (lns\n~-2147483648 abss (lns\n~-5 abss (lns\n", "-2147483648\n-2147483648\n5\n"},
    Case{"negates abss (lns\nincs (lns n1 pop\n", "0\n"},
    Case{"~7 incs (lns ~7 inc4s (lns ~7 decs (lns ~7 dec4s (lns\n", "8\n11\n6\n3\n"},
    Case{"~7 twices (lns ~7 squares (lns ~7 hundreths (lns\n", "14\n49\n700\n"}),
    named_by_input<&Case::input>);

// Reading a slot below the stack gives 0 and adds no items, while storing there deepens the stack
// with 1s: 9 on the stack and 7 >n3 leaves 9, 1, 7 from the top. Stepping a missing slot, as incn3
// does with two items, has no effect. >slots3 needs three items on both stacks and otherwise
// leaves both alone.
INSTANTIATE_TEST_SUITE_P(SimpleSlots, StackWords, ::testing::Values(
    Case{"n1 pop (lns\n~1 ~2 ~3 ~4 n5 pop\n~10 ~20 n2 pop\n", "0\n0\n10\n"},
    Case{"7 >n1 (lns (lns\n", "7\n"},
    Case{"7 >n2 (lns (lns (lns\n~9 7 >n2 (lns (lns (lns\n", "1\n7\n9\n7\n"},
    Case{"~9 7 >n3 (lns (lns (lns (lns\n", "9\n1\n7\n"},
    Case{">n4 (lns\n", ""},
    Case{"~5 ~6 incn2 decn1 inc4n1 incn3 (lns (lns (lns\n", "9\n6\n"},
    Case{"~10 ~20 ~30 slots3> pop pop pop\n", "10\n20\n30\n"},
    Case{"~10 ~20 ~30 slots3> >slots3 (lns (lns (lns\n~0 ~0 ~0 1 2 3 >slots3 (lns (lns (lns\n", "30\n20\n10\n1\n2\n3\n"},
    Case{"~1 ~2 ~3 8 9 >slots3 (lns pop pop\nfreshsimple ~1 ~2 1 2 3 >slots3 (lns pop\n", "3\n9\n8\n2\n3\n"},
    Case{"~7 ~6 ~5 ~4 ~3 ~2 ~1 simpleaddsub n5 pop n7 pop\n", "4\n2\n"},
    Case{"~7 ~6 ~5 ~4 ~3 ~2 ~1 ~10 simplesubs n6 pop\n", "-4\n"},
    Case{"~7 ~6 ~5 ~4 ~3 ~2 ~1 simplemul n7 pop simpleaddadd n6 pop\n", "15\n15\n"},
    Case{"~6 ~5 ~4 ~3 ~2 ~1 simplemul n6 pop\n", "6\n"}),
    named_by_input<&Case::input>);

// Every call from compiled code works in a window of eleven cells of its own.
INSTANTIATE_TEST_SUITE_P(Windows, StackWords, ::testing::Values(
    Case{"//sublime win1 n1 pop super|\nwin1\n", "1\n"},
    Case{"//sublime win2 5 >n3 n3 pop super|\nwin2\n", "5\n"},
    Case{"~4\n//sublime win3 9 >n1 super|\nwin3 (lns (lns\n", "4\n"},
    // Endless nesting stops when no room is left for another window.
    Case{"//sublime deep1 deep1 super|\ndeep1 3 pop\n~5 (lns\n", "  DEFINITIONS NESTED TOO DEEP. STACKS FULL.  \n5\n"}),
    named_by_input<&Case::input>);

// Division is second by top, and a zero divisor gives the other operand back. roundr moves halves
// upward, so -2.5 becomes -2. absr passes through a 32-bit integer: -3.7 gives 3, and 3e9 gives
// -2147483648. On an empty rich stack selectr leaves its count on the main stack, so 3 is printed,
// while pickr consumes it and the 5 below is printed.
INSTANTIATE_TEST_SUITE_P(RichWords, StackWords, ::testing::Values(
    Case{"$10 $4 *r (lnr $10 $4 \\r (lnr $7 $0 \\r (lnr $2 $10 powerr (lnr\n", "40\n2.5\n7\n1024\n"},
    Case{"$1 $0 arctan2r richtostk pop $0 $-1 arctan2r richtostk pop\n", "1.57079632679\n3.14159265359\n"},
    Case{"$0.5 tanr richtostk pop $0 tanr (lnr\n", "1.83048772171\n1\n"},
    Case{"$2.5 roundr (lnr $-2.5 roundr (lnr $2.4 roundr (lnr\n", "3\n-2\n2\n"},
    Case{"$0.4999999996 roundr (lnr $0.4999999994 roundr (lnr\n", "1\n0\n"},
    Case{"$-2.5 floorr (lnr $-3.7 absr (lnr $3.7 absr (lnr $3e9 absr (lnr\n", "-3\n3\n3\n-2147483648\n"},
    Case{"$100 log10r (lnr $8 log2r (lnr $0 expr (lnr $1 arctanr $4 *r richtostk pop\n", "2\n3\n1\n3.14159265359\n"},
    // -r and +r have the shape of numbers, so typing them pushes texts.
    Case{"$1 $2 $3 +r *r (lnr pop $9 sqrtr negater (lnr\n", "6\n+r\n-3\n"},
    Case{"$2 richtostk pop $1 $3 \\r richtostk pop $1e20 richtostk pop richtostk\n", "2\n0.333333333333\n1e+20\n"},
    Case{"incr (lnr\n$1 $2 twor (lnr (lnr (lnr (lnr (lnr\n", "2\n1\n2\n1\n"},
    Case{"$1.5 $2.5 $3.5 3 selectr (lnr (lnr (lnr (lnr\n", "1.5\n3.5\n2.5\n"},
    Case{"$1.5 $2.5 $3.5 3 remover (lnr (lnr (lnr\n$1.5 $2.5 3 pickr (lnr\n", "3.5\n2.5\n2.5\n"},
    Case{"3 selectr pop\n5 3 pickr pop\n$1 0 selectr 4 remover (lnr\n", "3\n5\n1\n"},
    Case{"$1 $2 $3 angelr (lnr (lnr (lnr\n$1 $2 switchr rmr (lnr (lnr\n", "1\n3\n2\n2\n"}),
    named_by_input<&Case::input>);

// Moving a rich value to an integer stack cuts toward zero, so -3.9 becomes -3, and 1e10, which
// does not fit, becomes -2147483648.
INSTANTIATE_TEST_SUITE_P(Moves, StackWords, ::testing::Values(
    Case{"~-7 simpletorich richtosimple (lns\n~2147483647 simpletorich richtosimple (lns\n", "-7\n2147483647\n"},
    Case{"$-3.9 richtosimple (lns $1e10 richtosimple (lns $-3.9 richtovar (lnv\n", "-3\n-2147483648\n-3\n"},
    Case{"^5 vartosimple simpletovar (lnv\n^6 vartorich (lnr ~8 simpletovar (lnv\n", "5\n6\n8\n"},
    Case{"vartosimple simpletovar richtosimple richtostk (lns (lnv\n", ""},
    Case{"~1 ~2 simpletoreturn (lns (lns\n~3 simpletoreturn 5 pop returntosimple 6 pop\n", "1\n5\n6\n"}),
    named_by_input<&Case::input>);

// A value moved onto the return stack is resumed at once; one that does not
// lead back into live code stops the running definitions quietly.
INSTANTIATE_TEST_SUITE_P(ReturnStack, StackWords, ::testing::Values(
    Case{"//sublime bad1 ~12345 simpletoreturn :after pop super|\nbad1 7 pop\n", "7\n"},
    Case{"//sublime inner1 returntosimple super|\n//sublime outer1 inner1 simpletoreturn :x pop super|\nouter1 5 pop\n",
         "x\n5\n"},
    Case{"//sublime rts1 returntosimple :rest pop super|\nrts1 6 pop\n", "6\n"},
    Case{"//sublime bad2 ~-4 simpletoreturn :after pop super|\n//sublime bad3 bad2 :more pop super|\nbad3 8 pop\n",
         "8\n"}),
    named_by_input<&Case::input>);

// The shared shape operations never pass a stack's capacity or go below 0.
TEST(CellStack, PushesStopAtCapacityAndPopsNeedItems) {
  // Five cells hold four items, since the deepest item sits in cells[1]; the fifth and sixth
  // pushes are dropped.
  std::array<std::int32_t, 5> cells{};
  std::int32_t depth = 0;
  // The stack works on the caller's array and depth, so the test can read both directly.
  korva::CellStack<std::int32_t, 5> s(cells, depth);
  EXPECT_FALSE(s.drop());
  for (int i = 1; i <= 6; ++i) s.push(i);
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(s.item(1), 4);
  s.copy_top(1);
  EXPECT_EQ(depth, 4);
  // A drop of more items than there are is refused as a whole; it does not empty the stack.
  EXPECT_FALSE(s.drop(5));
  EXPECT_TRUE(s.drop(3));
  s.copy_top(2);  // needs two items
  EXPECT_EQ(depth, 1);
  // Position 2 is below the single item and 0 is no position, so neither call changes anything.
  s.remove(2);
  s.select(0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(s.item(1), 1);
}

TEST(CellStack, StoreDeepeningKeepsItemsOnTop) {
  std::array<std::int32_t, 20> cells{};
  std::int32_t depth = 0;
  korva::CellStack<std::int32_t, 20> s(cells, depth);
  s.push(9);
  // Slot 3 is two below the single item, so the 9 moves up to cells[3], a filler 1 goes into
  // cells[2] and the 7 into cells[1].
  s.store_deepening(3, 7);
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(cells[1], 7);
  EXPECT_EQ(cells[2], 1);
  EXPECT_EQ(cells[3], 9);
  // Slot 2 of three items is cells[2], so the 5 replaces the filler.
  s.store_deepening(2, 5);  // deep enough: only stores
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(cells[2], 5);
}

}  // namespace
