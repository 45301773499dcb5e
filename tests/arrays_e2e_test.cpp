// Integer arrays and matrices, raw memory and text codes typed at the prompt:
// what the words print, and that no index, count or position a program gives
// reaches outside its block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/array_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;
using fixtures::array;

// Runs small programs as if typed at the prompt and compares all they print with the expected
// text. The cases are grouped by subject and share one test body; helpers put the lines that
// define arrays, matrices or raw blocks in front of a case's own words. Since the words act on
// shared stacks and memory, a case often ends by popping a known number or showing a neighbouring
// block, which proves that nothing else was disturbed. The last test measures the memory of a
// whole session instead of its output.
struct Case {
  const char* title;
  std::string input;
  const char* expected;
};

class ArrayWords : public ::testing::TestWithParam<Case> {};

// The title goes into the failure message, as the input alone seldom tells what a case is about.
TEST_P(ArrayWords, PrintExactly) { EXPECT_EQ(printed(GetParam().input), GetParam().expected) << GetParam().title; }

// An empty array prints nothing at all, not even a blank line, so its case pops a 1 to show that
// the program went on. In the refills, bounds 3 and 3 leave one possible value. With bounds 9 and
// 7 the outcome does not depend on which of 7, 8 or 9 is stored: taking away 7 leaves 0 to 2, and
// %levelbeneath 3 turns those into 0.
INSTANTIATE_TEST_SUITE_P(Making, ArrayWords, ::testing::Values(
    Case{"empty array", "0 %make one %length pop %see 1 pop\n", "0\n1\n"},
    Case{"three zeros", "3 %make %see\n", "0, 0, 0\n"},
    Case{"rffg range 0 and 1", "5 0 %rffg %see 5 1 %rffg %see\n", "0, 0, 0, 0, 0\n1, 1, 1, 1, 1\n"},
    Case{"negative or huge size gives the null address", "-1 %make pop 2147483647 %make pop\n", "0\n0\n"},
    Case{"refills", array("arra", {4, 5, 6}) + "arra %empty arra %see arra 1 %newrffg arra %see arra 3 3 %rffgrange arra %see\n"
                    "arra 9 7 %rffgrange 7 arra %factorsub arra 3 %levelbeneath arra %see arra 0 %newrffg arra %see\n",
         "0, 0, 0\n1, 1, 1\n3, 3, 3\n0, 0, 0\n0, 0, 0\n"}),
    named_by_title<&Case::title>);

// Elements count from 1 and cell 0 holds the length, so %get 0 answers 3 for three elements, and
// putting 2 there shortens what %see prints. %gtswitch exchanges two cells when the one at the
// first index is greater: with 5, 9 and indices 2 1 it swaps because 9 > 5, and the second run
// finds 5 < 9 and leaves them alone.
INSTANTIATE_TEST_SUITE_P(Cells, ArrayWords, ::testing::Values(
    Case{"get put length", array("arra", {3, 1, 2}) + "arra %see 2 arra %get pop arra %length pop 0 arra %get pop\n",
         "3, 1, 2\n1\n3\n3\n"},
    Case{"reverse", array("arra", {1, 2, 3, 4, 5}) + "arra %reverse arra %see\n", "5, 4, 3, 2, 1\n"},
    Case{"reverse of one", array("arra", {7}) + "arra %reverse arra %see\n", "7\n"},
    Case{"switch", array("arra", {5, 9, 1}) + "3 1 arra %switch arra %see\n", "1, 9, 5\n"},
    Case{"gtswitch", array("arra", {5, 9}) + "2 1 arra %gtswitch arra %see 2 1 arra %gtswitch arra %see\n",
         "9, 5\n9, 5\n"},
    Case{"levelbeneath", array("arra", {-1, 0, 4}) + "arra 0 %levelbeneath arra %see\n", "0, 0, 4\n"},
    Case{"put 0 changes the count", array("arra", {1, 2, 3}) + "2 0 arra %put arra %see\n", "1, 2\n"}),
    named_by_title<&Case::title>);

// The words change the array in place, so later steps in a case work on earlier results. Dividing
// by 0 keeps the elements, and the remainder by 0 is 0. In the wrapping case 2147483647 + 1
// becomes the least integer, subtracting 1 brings it back, and doubling gives 2^32 - 2, which
// reads as -2.
INSTANTIATE_TEST_SUITE_P(Factors, ArrayWords, ::testing::Values(
    Case{"div and mod by 0", array("arra", {-7, 7}) + "0 arra %factordiv arra %see 0 arra %factormod arra %see\n",
         "-7, 7\n0, 0\n"},
    Case{"mod by 3", array("arra", {-7, 7}) + "3 arra %factormod arra %see\n", "-1, 1\n"},
    Case{"div by 2", array("arra", {-7, 7}) + "2 arra %factordiv arra %see\n", "-3, 3\n"},
    Case{"add sub mul wrap", array("arra", {2147483647, -2147483648}) +
                                 "1 arra %factoradd arra %see 1 arra %factorsub arra %see 2 arra %factormul arra %see\n",
         "-2147483648, -2147483647\n2147483647, -2147483648\n-2, 0\n"},
    Case{"min over -1", array("arra", {-2147483648}) + "-1 arra %factordiv arra %see -1 arra %factormod arra %see\n",
         "-2147483648\n0\n"}),
    named_by_title<&Case::title>);

// A 2 x 3 matrix: rows made with %make, their addresses put into the matrix.
std::string matrix_2x3() {
  // The order is value, column, row, matrix. The second row is made with two cells, since rows are
  // separate arrays and need not be equally long.
  return "stkvar matacell\n//sublime mata matacell peek super|\n2 %make matacell poke\n"
         "3 %make 1 mata %put 2 %make 2 mata %put\n"
         "11 1 1 mata pm 12 2 1 mata pmatrix 13 3 1 mata pm 21 1 2 mata pm 22 2 2 mata pm\n";
}

// Column 0 of a row is that row's length. Raising it from 3 to 5 shows two spare cells, which read
// 0, because the row's block has (3 + 4) * 4 = 28 bytes rounded up to 32.
INSTANTIATE_TEST_SUITE_P(Matrices, ArrayWords, ::testing::Values(
    Case{"gm pm", matrix_2x3() + "3 1 mata gm pop 2 2 mata gmatrix pop 1 mata %get %see 2 mata %get %see\n",
         "13\n22\n11, 12, 13\n21, 22\n"},
    Case{"row count cell", matrix_2x3() + "0 2 mata gm pop 5 0 1 mata pm 1 mata %get %see\n", "2\n11, 12, 13, 0, 0\n"}),
    named_by_title<&Case::title>);

// Indices from a program reach only the array's own block (n + 4 cells,
// rounded up to the memory's 16-byte granule: four elements fill it exactly).
INSTANTIATE_TEST_SUITE_P(StayWithinBlocks, ArrayWords, ::testing::Values(
    Case{"put and get far away", array("arra", {1, 2, 3}) + array("arrb", {7, 8, 9}) +
                                     "5 100 arra %put -5 -1 arra %put 100 arra %get pop -1 arra %get pop arrb %see\n",
         "0\n0\n7, 8, 9\n"},
    Case{"spare cells are the array's own", array("arra", {1, 2, 3, 4}) + "4 7 arra %put 7 arra %get pop 5 8 arra %put 8 arra %get pop\n",
         "4\n0\n"},
    Case{"a count beyond the block", array("arra", {1, 2, 3, 4}) + array("arrb", {7, 8, 9}) +
                                         "1000 0 arra %put arra %see 1 arra %factoradd arra %reverse arrb %see\n",
         "1, 2, 3, 4, 0, 0, 0\n7, 8, 9\n"},
    Case{"null address", "1 0 %get pop 5 1 0 %put 0 %see 0 %length pop 1 1 0 gm pop 0 %free 0 %reverse 2 pop\n",
         "0\n0\n0\n2\n"}),
    named_by_title<&Case::title>);

// A word that finds too few items must leave those it found. The first line runs on an empty
// stack; after it the pops print 1 + 2 + 2 + 3 + 2 = 10 sevens, so a single item consumed would
// show.
INSTANTIATE_TEST_SUITE_P(ShortStacks, ArrayWords, ::testing::Values(
    Case{"too few items", "%make %see %length %free %empty %reverse %rffg 5 pop\n7 %get pop 7 7 %put pop pop\n"
                          "7 7 gm pop pop 7 7 7 pm pop pop pop 7 7 %rffgrange pop pop\n",
         "5\n7\n7\n7\n7\n7\n7\n7\n7\n7\n7\n"}),
    named_by_title<&Case::title>);

// Freed arrays merge with the freed texts between them, so that with nothing
// live any block up to the region's size fits again.
INSTANTIATE_TEST_SUITE_P(FreedMemoryMerges, ArrayWords, ::testing::Values(
    Case{"ten arrays made and freed leave room for a larger one",
         "//sublime grab for// 20000000 %make |next super|\n//sublime freeall for// %free |next super|\n"
         "10 grab 10 freeall\n100000000 %make %length pop\n",
         "100000000\n"},
    Case{"two freed arrays make room for one of both sizes",
         "100000000 %make 100000000 %make %free %free 200000000 %make %length pop\n", "200000000\n"},
    // The copy of the address and the variable's cells are small blocks
    // made while or after the array stood: none may stay amid its room.
    Case{"a variable made after a freed array leaves room for one of almost the whole region",
         "100000000 %make one rm %free\nstkvar qq\n268000000 %make %length pop\n", "268000000\n"}),
    named_by_title<&Case::title>);

// Raw memory: words and bytes at addresses that travel on the main stack.
std::string block(const std::string& name, int bytes) {
  // getmem leaves the size below the address: poke stores the address in the variable and rm drops
  // the size. The block is not freed, so it stays valid for the rest of the case.
  return "stkvar " + name + "cell\n//sublime " + name + " " + name + "cell peek super|\n" + std::to_string(bytes) +
         " getmem " + name + "cell poke rm\n";
}

// bytemem> reads a byte as signed and bytes2nums as unsigned, so 200 comes back as -56 and as 200.
// In the 200 by 200 grid, position 200 200 is byte 199 * 200 + 199 = 39999, and positions 201 and
// 0 are ignored. puttext stores the length in the first byte, and that stays 20 even when the
// block cuts the characters short. The overlapping copynumshigh must start from the high end:
// going upwards would spread the first number and print 1, 1, 1.
INSTANTIATE_TEST_SUITE_P(RawMemory, ArrayWords, ::testing::Values(
    Case{"peek poke", block("bufa", 8) + "-5 bufa poke bufa peek pop 7 bufa >mem bufa mem> pop\n", "-5\n7\n"},
    Case{"address 0", "5 0 poke 0 peek pop 0 mem> pop 3 pop\n", "0\n0\n3\n"},
    Case{"bytes", block("bufa", 8) + "200 bufa >bytemem bufa bytemem> pop bufa bufa 4 add 1 bytes2nums bufa 4 add peek pop\n",
         "-56\n200\n"},
    Case{"nums2bytes", block("bufa", 8) + "300 bufa poke bufa bufa 4 add 1 nums2bytes bufa 4 add bytemem> pop\n", "44\n"},
    Case{"em grid", block("grid", 40000) + "7 1 1 grid em 8 200 200 grid em grid bytemem> pop grid 39999 add bytemem> pop\n"
                                            "9 201 200 grid em 9 1 0 grid em grid 39999 add bytemem> pop\n",
         "7\n8\n8\n"},
    Case{"getmem size", "5 getmem switch pop %free 1 2 0 getmem switch pop rm\n", "5\n12\n"},
    Case{"getmem 0 reads the main stack", ":hello :world 0 getmem switch rm 4 add peek gettext pop\n", "hello\n"},
    Case{"getmem 0 slot 2", ":hello :world -1 getmem switch rm 8 add peek gettext pop\n", "world\n"},
    Case{"freemem never frees the main stack", "0 getmem freemem :still pop 0 getmem switch rm %free :here pop\n",
         "still\nhere\n"},
    Case{"puttext gettext", block("bufa", 16) + ":abc bufa puttext bufa gettext pop bufa bytemem> pop\n", "abc\n3\n"},
    Case{"puttext within its block", block("bufa", 4) + block("bufb", 4) + "99 bufb poke :abcdefghijklmnopqrst bufa puttext bufb peek pop "
                                                                         "bufa bytemem> pop\n",
         "99\n20\n"},
    Case{"copynums", block("bufa", 16) + block("bufb", 16) + "0 bufb poke 1 bufa poke 2 bufa 4 add poke bufa bufb 0 copynums bufb peek pop "
                                                             "bufa bufb 2 copynums bufb peek pop bufb 4 add peek pop\n",
         "0\n1\n2\n"},
    Case{"copynumshigh overlapping", block("bufa", 16) + "1 bufa poke 2 bufa 4 add poke 3 bufa 8 add poke "
                                                         "bufa bufa 4 add 3 copynumshigh bufa 4 add peek pop bufa 8 add peek pop "
                                                         "bufa 12 add peek pop\n",
         "1\n2\n3\n"},
    Case{"copy stops at its block", block("bufa", 8) + block("bufb", 8) + block("bufc", 8) +
                                        "5 bufc poke bufa bufb 1000 copynums bufa bufb 1000 copynumshigh bufc peek pop\n",
         "5\n"}),
    named_by_title<&Case::title>);

// The count is one less than the number of cells written: 2 fills the words at 0, 4 and 8 and
// leaves the one at 12, 0 writes a single cell and -1 none. fillnums keeps the low byte of the
// value as a signed number, so 300 is stored as 44 and 200 as -56. With two items on the var stack
// both fills do nothing, and the items are still there to print.
INSTANTIATE_TEST_SUITE_P(Fills, ArrayWords, ::testing::Values(
    Case{"fillnums writes count + 1 words", block("bufa", 16) + "0 bufa 12 add poke bufa stktovar ^2 ^300 fillnums bufa peek pop bufa 8 add peek pop "
                                                                 "bufa 12 add peek pop bufa stktovar ^0 ^200 fillnums bufa peek pop\n",
         "44\n44\n0\n-56\n"},
    Case{"fillchar count 0 and -1", block("bufa", 8) + "0 bufa poke bufa stktovar ^0 ^65 fillchar bufa bytemem> pop bufa 1 add bytemem> pop "
                                                       "bufa stktovar ^-1 ^66 fillchar bufa bytemem> pop\n",
         "65\n0\n65\n"},
    Case{"fills stop at their block", block("bufa", 8) + block("bufb", 8) + "3 bufb poke bufa stktovar ^100000 ^1 fillnums "
                                                                             "bufa stktovar ^100000 ^1 fillchar bufb peek pop\n",
         "3\n"},
    Case{"fills need three var items", "^1 ^2 fillnums fillchar (lnv (lnv\n", "2\n1\n"}),
    named_by_title<&Case::title>);

// Code words: the longer text holds the result.
INSTANTIATE_TEST_SUITE_P(TextCodes, ArrayWords, ::testing::Values(
    Case{"addcodes either order", ":AB :a addcodes 1 chn pop 2 chn pop :a :AB addcodes 1 chn pop 2 chn pop\n",
         "162\n66\n162\n66\n"},
    Case{"subcodes longer minus shorter", ":b :bz subcodes 1 chn pop 2 chn pop :ab :b subcodes 1 chn pop\n",
         "0\n122\n255\n"},
    Case{"mulcodes divcodes", ":ab :c mulcodes 1 chn pop :zz :b divcodes 1 chn pop\n", "131\n1\n"},
    Case{"divcodes by byte 0", ":x 0 1 tochn :kk divcodes 1 chn pop\n", "107\n"},
    Case{"depth goes down by one", ":x :yy :z addcodes pop pop\n", "\xF3y\nx\n"}),
    named_by_title<&Case::title>);

// Arrays made in a loop: what the session holds beyond their bytes (the
// allocator's bookkeeping) is a small part of them, for short arrays and
// long ones alike.
TEST(ArrayMemory, HeldBeyondTheArraysIsASmallPartOfThem) {
  // rm drops the address without freeing the array, so all the arrays are live together at the
  // peak.
  const auto peak_kb = [](int count, int cells) {
    return e2e::korva("//sublime grab for// " + std::to_string(cells) + " %make rm |next super|\n" +
                      std::to_string(count) + " grab\n")
        .peak_kb;
  };
  // The same program with a count of 0 gives the cost of the session itself, which is taken off
  // below.
  const long at_rest = peak_kb(0, 10);
  struct Load {
    int count, cells;
  };
  // Many short arrays bring out a cost per block; fewer long ones bring out room wasted in
  // proportion to size.
  for (const Load load : {Load{400000, 10}, Load{20000, 1340}}) {
    // Four cells more than asked for, rounded up to 16 bytes: 10 cells take 56, so 64 bytes, and
    // 1340 cells take exactly 5376. That makes 25000 KB and 105000 KB live.
    const long block_bytes = ((load.cells + 4) * 4 + 15) / 16 * 16;
    const long live_kb = load.count * block_bytes / 1024;
    const long beyond_kb = peak_kb(load.count, load.cells) - at_rest - live_kb;
    // The limit grows with the load: 3125 KB for the short arrays and 13125 KB for the long ones.
    EXPECT_LT(beyond_kb, live_kb / 8) << load.count << " arrays of " << load.cells << " cells, " << live_kb << " KB live";
  }
}

}  // namespace
