// The var stack typed at the prompt: frames and their slots, copies and
// arithmetic, the moves to and from the main stack, and variables made by
// var, stkvar and varstring with the words on their cells and buffers.
#include <gtest/gtest.h>

#include <string>

#include "core/state.hpp"
#include "stacks/var_frames.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;

// Input as typed, line ends included, and the exact text it must print.
struct Case {
  const char* input;
  const char* expected;
};

class VarWords : public ::testing::TestWithParam<Case> {};

TEST_P(VarWords, PrintExactly) { EXPECT_EQ(printed(GetParam().input), GetParam().expected) << GetParam().input; }

// Slot 1 is the top of the var stack. Reading a missing slot gives 0, and (lnv on an empty stack
// prints nothing. Storing past the bottom deepens the stack with 1s: ^9 7 tov3 pops as 9, 1, 7. A
// frame is 11 slots, so with ten items both freeing words do nothing. After vfree, vlots uncovers
// the old values again.
INSTANTIATE_TEST_SUITE_P(Frames, VarWords, ::testing::Values(
    Case{"v1 pop (lnv\n^1 ^2 ^3 ^4 v5 pop\n^10 ^20 v2 pop\n", "0\n0\n10\n"},
    Case{"7 tov1 (lnv (lnv\n", "7\n"},
    Case{"7 tov2 (lnv (lnv (lnv\n^9 7 tov2 (lnv (lnv (lnv\n", "1\n7\n9\n7\n"},
    Case{"^9 7 tov3 (lnv (lnv (lnv (lnv\ntov4 (lnv\n", "9\n1\n7\n"},
    Case{"5 pushv1..v11 v1 pop v11 pop freev1..v11 v1 pop\n", "5\n5\n0\n"},
    Case{"^1 ^2 ^3 ^4 ^5 ^6 ^7 ^8 ^9 ^10 freev1..v11 vfree v10 pop\n", "1\n"},
    Case{"^1 ^2 ^3 ^4 ^5 ^6 ^7 ^8 ^9 ^10 ^11 vfree vlots v11 pop v1 pop\n", "1\n11\n"},
    Case{"^4 ^3 ^2 ^1 # pop ## pop ### pop #### pop\n", "1\n2\n3\n4\n"},
    Case{"^5 ^6 incv2 decv1 incv3 (lnv (lnv (lnv\n", "5\n6\n"}),
    named_by_input<&Case::input>);

// On 10 20 30, selectv moves the third item to the top, removev drops it and pickv copies it. An
// index out of range is still consumed, which is why x is on top afterwards.
INSTANTIATE_TEST_SUITE_P(Shape, VarWords, ::testing::Values(
    Case{"^10 ^20 ^30 3 selectv (lnv (lnv (lnv (lnv\n", "10\n30\n20\n"},
    Case{"^10 ^20 ^30 3 removev (lnv (lnv (lnv\n", "30\n20\n"},
    Case{"^10 ^20 ^30 3 pickv (lnv (lnv (lnv (lnv (lnv\n", "10\n30\n20\n10\n"},
    Case{"^10 :x 0 pickv 4 selectv 2 removev (lnv (lnv pop\n", "10\nx\n"},
    Case{"^1 ^2 ^3 threev (lnv (lnv (lnv (lnv (lnv (lnv (lnv\n", "3\n2\n1\n3\n2\n1\n"},
    Case{"^1 ^2 ^3 angelv (lnv (lnv (lnv\n^1 ^2 switchv rmv (lnv\n^1 ^2 v>> && (lnv\n", "1\n3\n2\n2\n"},
    Case{"^1 ^2 ^3 ^4 ^5 ^6 ^7 ^8 nirvanav (lnv bridgev (lnv\n", "1\n7\n"}),
    named_by_input<&Case::input>);

// Sums wrap at 32 bits, so the smallest integer is its own absolute value. Division by 256 or
// 65536 rounds down, giving -7 as -1 and -300 as -2. On an empty stack the words do nothing.
INSTANTIATE_TEST_SUITE_P(Arithmetic, VarWords, ::testing::Values(
    Case{"^2147483647 ^1 addv (lnv\n^-2147483648 absv (lnv ^-5 absv (lnv ^5 negatev (lnv\n",
         "-2147483648\n-2147483648\n5\n-5\n"},
    Case{"^-7 div8btv (lnv ^-300 div8btv (lnv ^-7 div16btv (lnv\n", "-1\n-2\n-1\n"},
    Case{"^3 mul8btv (lnv ^3 mul16btv (lnv\n", "768\n196608\n"},
    Case{"^1 fastrffg (lnv ^0 fr (lnv ^-5 fastrffg (lnv\n", "1\n0\n-5\n"},
    Case{"addv negatev mul8btv div16btv fastrffg (lnv 1 pop\n", "1\n"}),
    named_by_input<&Case::input>);

// Values come back in reverse order, and each read also removes its item: getv takes 14, vartostk
// 13, (lnv 12.
INSTANTIATE_TEST_SUITE_P(MainMoves, VarWords, ::testing::Values(
    Case{"12 stktovar 13 & 14 >>v getv pop vartostk pop (lnv\n", "14\n13\n12\n"},
    Case{"vartostk stktovar 1 pop\n", "1\n"}),
    named_by_input<&Case::input>);

// Names ignore case, a new variable starts at 0, and a repeated name means the newest one. A store
// to address 0 drops its value. Unlike the var stack's divisions, vdiv2 and its kin round toward
// zero: -7 gives -3, -1 and 0.
INSTANTIATE_TEST_SUITE_P(Variables, VarWords, ::testing::Values(
    Case{"var Cell1 42 cell1 >var CELL1 var> pop cell1 is pop\n", "42\n42\n"},
    Case{"var c2 5 c2 set c2 incvar c2 inc4var 10 c2 addvar c2 var> pop\n", "20\n"},
    Case{"var c2\nc2 setdance c2 incvar c2 var> pop\n", "2\n"},
    Case{"var c2 ^77 c2 )var c2 var) (lnv\n", "77\n"},
    Case{"var z1 z1 var> pop\nvarstring zs1 zs1 varstr> pop\n", "0\n\n"},
    Case{"stkvar SV1 7 sv1 stktovar >var sv1 stktovar var> pop\n", "7\n"},
    Case{"varstring txt1 :hello txt1 >varstr txt1 varstr> pop txt1 varstr> pop\n", "hello\nhello\n"},
    Case{"1 9 ^0 >var pop\n", "1\n"},
    Case{"var f1 0 f1 set f1 visbasis pop f1 visdance pop\n1 f1 set f1 visbasis pop f1 visdance pop\n"
         "2 f1 set f1 visbasis pop f1 visdance pop\n",
         "y\nn\nn\ny\nn\nn\n"},
    Case{"var d1 -7 d1 set d1 vdiv2 d1 var> pop -7 d1 set d1 vdiv4 d1 var> pop -7 d1 set d1 vdiv16 d1 var> pop\n",
         "-3\n-1\n0\n"},
    Case{"var d1 3 d1 set d1 vmul2 d1 vmul4 d1 vmul16 d1 var> pop\n", "384\n"},
    Case{"var d1 1 d1 set\nvar D1 2 d1 set d1 var> pop\n", "2\n"},
    Case{"var\nnewname1 5 newname1 set newname1 var> pop\n", "5\n"}),
    named_by_input<&Case::input>);

// Words given too short a stack leave it alone; a
// variable defined inside a definition gives the definition up.
INSTANTIATE_TEST_SUITE_P(ShortStacks, VarWords, ::testing::Values(
    Case{"^1 ^2 vfree (lnv (lnv (lnv\n", "2\n1\n"},
    Case{"^5 )var (lnv\nvar) vmul2 vmul4 vdiv16 incvar setbasis (lnv\n", "5\n"},
    Case{"visbasis varstr> 3 >varstr 4 >var addvar pop pop pop\n", "4\n3\n"},
    Case{"//sublime vdef1 1 var inner2 super|\n8 pop\n",
         "  VARIABLES ARE DEFINED OUTSIDE DEFINITIONS.  \n  EXITED DEFINE FUNC.  \n"
         "  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n8\n"}),
    named_by_input<&Case::input>);

// A text longer than a buffer's block never reaches past it.
TEST(VarWordsE2E, TextBufferKeepsLongTextsWithinItsBlock) {
  const std::string text(200, 'k');
  EXPECT_EQ(printed("varstring big1 :" + text + " big1 >varstr big1 varstr> pop\n"), text + "\n");
  // The cell made by var is too small for 200 characters, and the text reads back empty.
  EXPECT_EQ(printed("var small1 :" + text + " small1 >varstr small1 varstr> pop\n"), "\n");
}

TEST(VarWordsE2E, PushesStopAtTheVarStacksCapacity) {
  // After 3000 pushes the stack is full, so ^7 is ignored and (lnv pops a 1. That frees one place,
  // too few for eleven, so pushv1..v11 leaves the 5 on the main stack.
  const std::string fill = "//sublime fill1 3000 for// ^1 |next super|\nfill1\n";
  EXPECT_EQ(printed(fill + "^7 (lnv 5 pushv1..v11 pop vlots (lnv\n"), "1\n5\n1\n");
}

// The frame helpers other words use.
TEST(VarFrames, OpenAndCloseOnlyWhatFits) {
  korva::var_depth = 0;
  EXPECT_FALSE(korva::close_var_frame());
  EXPECT_TRUE(korva::open_var_frame(4));
  EXPECT_EQ(korva::var_depth, 11);
  korva::set_var_slot(3, 9);
  EXPECT_EQ(korva::var_slot(3), 9);
  // One past the 11 slots of the frame reads as 0.
  EXPECT_EQ(korva::var_slot(12), 0);
  EXPECT_TRUE(korva::close_var_frame());
  EXPECT_EQ(korva::var_slot(1), 0);
  korva::set_var_slot(1, 5);  // no item: ignored
  EXPECT_EQ(korva::var_depth, 0);
  // Slot 1 did not exist either, so it is filled with 1.
  korva::store_var_slot_deepening(2, 6);
  EXPECT_EQ(korva::var_depth, 2);
  EXPECT_EQ(korva::var_slot(2), 6);
  EXPECT_EQ(korva::var_slot(1), 1);
  // Five free places cannot take a frame of 11; both calls must refuse without moving the depth.
  korva::var_depth = korva::kVarMax - 5;
  EXPECT_FALSE(korva::open_var_frame(1));
  EXPECT_FALSE(korva::open_var_frame_keep());
  EXPECT_EQ(korva::var_depth, korva::kVarMax - 5);
  // Clears the nearly full depth, or the scoped frame below could not open.
  korva::var_depth = 0;
  {
    korva::ScopedVarFrame frame(2);
    EXPECT_TRUE(frame.opened());
    EXPECT_EQ(korva::var_slot(11), 2);
  }
  // Leaving the inner block ran the destructor, which closed the frame.
  EXPECT_EQ(korva::var_depth, 0);
}

}  // namespace
