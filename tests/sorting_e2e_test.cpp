// Sorting index arrays and matrix rows, and the pattern scores: typed at the
// prompt for the cases the words are known by, and run in-process over large
// inputs to check the order and that every item is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"
#include "tests/array_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;
using fixtures::array;
using fixtures::matrix;

// Sort and score words are checked in two ways. Typed programs, whose arrays and matrices are put
// together as text, have their printed output compared exactly. The in-process fixture builds
// arrays in the run state, pushes their addresses on the main stack, calls the word routine
// directly and reads the cells back. There the keys must ascend and the items must be the same set
// as before, because either check alone would pass a sort that loses or repeats items.
std::vector<std::vector<int>> filled(std::size_t rows, std::size_t columns, int v) {
  return std::vector<std::vector<int>>(rows, std::vector<int>(columns, v));
}

// Gives the line an array is expected to print as: {2, 3, 1} becomes "2, 3, 1" and a newline, and
// an empty list becomes a bare newline.
std::string see_line(const std::vector<int>& values) {
  std::string s;
  for (std::size_t k = 0; k < values.size(); ++k) s += (k ? ", " : "") + std::to_string(values[k]);
  return s + "\n";
}

// The title names the test and is shown when a comparison fails, so titles must stay distinct
// within one suite.
struct Case {
  const char* title;
  std::string input;
  std::string expected;
};

class SortWords : public ::testing::TestWithParam<Case> {};

TEST_P(SortWords, PrintExactly) { EXPECT_EQ(printed(GetParam().input), GetParam().expected) << GetParam().title; }

// The values are all different, so there is exactly one right index order and ties cannot change
// the expected line.
const std::vector<int> kTwenty = {50, -3, 17, 8, 99, 0, 42, 23, 5, 71, -20, 64, 31, 12, 88, 2, 77, 45, 9, 36};

// Works out the expected index order apart from the code under test: {30, 10, 20} gives 2, 3, 1.
// Since std::sort does not keep equal items in order, the result is only determined for distinct
// values.
std::vector<int> ranks_of(const std::vector<int>& data) {
  std::vector<int> idx(data.size());
  for (std::size_t k = 0; k < idx.size(); ++k) idx[k] = static_cast<int>(k + 1);
  // Indices count from 1 as in the language's arrays, hence the a - 1 and b - 1.
  std::sort(idx.begin(), idx.end(), [&](int a, int b) { return data[a - 1] < data[b - 1]; });
  return idx;
}

std::vector<int> one_to(int n) {
  std::vector<int> v(n);
  for (int k = 0; k < n; ++k) v[k] = k + 1;
  return v;
}

// The sort rearranges the index array and leaves the data alone: 30, 10, 20 with indices 1, 2, 3
// gives 2, 3, 1. In the short-index case only the array defined after idx is printed, and its
// unchanged 6, 6 shows that nothing was written over it. With one item or none on the stack the
// words do nothing, so the 5 is still there to pop.
INSTANTIATE_TEST_SUITE_P(IndexSort, SortWords, ::testing::Values(
    Case{"three by insertion", array("dat", {30, 10, 20}) + array("idx", {1, 2, 3}) + "dat idx qsort2 idx %see dat %see\n",
         "2, 3, 1\n30, 10, 20\n"},
    Case{"equal indices", array("dat", {30, 10, 20}) + array("idx", {3, 3, 3}) + "dat idx qsort2 idx %see\n", "3, 3, 3\n"},
    Case{"one item", array("dat", {5}) + array("idx", {1}) + "dat idx qsort2 idx %see\n", "1\n"},
    Case{"twenty by partition", array("dat", kTwenty) + array("idx", one_to(20)) + "dat idx qsort2 idx %see\n",
         see_line(ranks_of(kTwenty))},
    Case{"an index array shorter than the data", array("dat", kTwenty) + array("idx", {4, 3, 2, 1}) + array("nxt", {6, 6}) +
                                                      "dat idx qsort2 nxt %see\n",
         "6, 6\n"},
    Case{"too few items", "5 qsort2 pop matrixsort 6 pop\n", "5\n6\n"}),
    named_by_title<&Case::title>);

// The same three rows tell the first two words apart. matrixsort looks at the first column only,
// so 2, 9 stays ahead of 2, 1, while matrixsort2 breaks that tie by the second column and puts 2,
// 1 first. matrixsort3 goes on to the third, which places 1, 2, -3 before 1, 2, 3.
INSTANTIATE_TEST_SUITE_P(RowSort, SortWords, ::testing::Values(
    Case{"matrixsort2", matrix("mat", {{2, 9}, {1, 5}, {2, 1}}) + "mat matrixsort2 seemat\n", "1, 5\n2, 1\n2, 9\n"},
    Case{"matrixsort keeps equal keys in order", matrix("mat", {{2, 9}, {1, 5}, {2, 1}}) + "mat matrixsort seemat\n",
         "1, 5\n2, 9\n2, 1\n"},
    Case{"matrixsort3", matrix("mat", {{1, 2, 3}, {1, 2, -3}, {0, 9, 9}, {1, 1, 7}}) + "mat matrixsort3 seemat\n",
         "0, 9, 9\n1, 1, 7\n1, 2, -3\n1, 2, 3\n"},
    Case{"ten rows by partition", matrix("mat", {{5}, {-1}, {9}, {3}, {7}, {0}, {8}, {2}, {6}, {4}}) + "mat matrixsort seemat\n",
         "-1\n0\n2\n3\n4\n5\n6\n7\n8\n9\n"}),
    named_by_title<&Case::title>);

// ( row nblocks scores bank pattern -- ): a score matrix of one row of 1040
// cells, all 1 to start with.
std::string scores() { return "stkvar scocell\n//sublime scores scocell peek super|\n1 %make scocell poke 1040 1 %rffg 1 scores %put\n"; }

// A score counts the cells where pattern and bank block both hold 1, so two full 7 by 7 blocks
// give 49 and a pattern of 2s gives 0. The four words write to sections 250 cells apart, starting
// at 32, 282, 532 and 782, with one cell per block. Since the row starts as all 1, a 1 in a
// neighbouring cell, or after a call with no blocks, means that nothing was stored there.
INSTANTIATE_TEST_SUITE_P(PatternScores, SortWords, ::testing::Values(
    Case{"all ones", scores() + matrix("pat", filled(7, 7, 1)) + matrix("bank", filled(7, 7, 1)) +
                         "1 1 scores bank pat mc_storeq1 32 1 scores gm pop 31 1 scores gm pop 33 1 scores gm pop\n",
         "49\n1\n1\n"},
    Case{"empty pattern", scores() + matrix("pat", filled(7, 7, 0)) + matrix("bank", filled(7, 7, 1)) +
                              "1 1 scores bank pat mc_storeq1 32 1 scores gm pop\n",
         "0\n"},
    Case{"only 1 counts", scores() + matrix("pat", filled(7, 7, 2)) + matrix("bank", filled(7, 7, 1)) +
                              "1 1 scores bank pat mc_storeq3 532 1 scores gm pop\n",
         "0\n"},
    Case{"three blocks", scores() + matrix("pat", {{1, 1, 1, 1, 1, 1, 1}, {1}, {}, {}, {}, {}, {0, 0, 0, 0, 0, 0, 1}}) +
                             matrix("bank", [] {
                               // Block n starts at index 7 * (n - 1), so index 13 is the last row
                               // of block 2 and 14 the first of block 3. The scores are 3, 1 and 1
                               // + 1 = 2, in cells 282 to 284.
                               auto b = filled(21, 7, 0);
                               b[0] = {1, 1, 1, 0, 0, 0, 0};   // block 1: three in row 1
                               b[13] = {1, 1, 1, 1, 1, 1, 1};  // block 2: row 7, one shared cell
                               b[14] = {1, 0, 0, 0, 0, 0, 0};  // block 3: row 1, one shared cell
                               // This replaces the row with one of a single cell, so scoring also
                               // meets a bank row shorter than seven.
                               b[15] = {1};                    // block 3: row 2, one more
                               return b;
                             }()) +
                             "1 3 scores bank pat mc_storeq2 281 1 scores gm pop 282 1 scores gm pop 283 1 scores gm pop "
                             "284 1 scores gm pop 285 1 scores gm pop\n",
         "1\n3\n1\n2\n1\n"},
    Case{"section four and no blocks", scores() + matrix("pat", filled(7, 7, 1)) + matrix("bank", filled(7, 7, 1)) +
                                           "1 0 scores bank pat mc_storeq4 782 1 scores gm pop 1 1 scores bank pat mc_storeq4 "
                                           "782 1 scores gm pop\n",
         "1\n49\n"},
    Case{"scores stay within a short row", matrix("pat", filled(7, 7, 1)) + matrix("bank", filled(14, 7, 1)) +
                                               matrix("sco", {std::vector<int>(33, 0)}) + array("nxt", {6, 6}) +
                                               "1 2 sco bank pat mc_storeq1 32 1 sco gm pop nxt %see\n",
         "49\n6, 6\n"}),
    named_by_title<&Case::title>);

// The result is the sum of absolute differences over cells 32 to 1031. Against an array of 1s, the
// 5 and -5 add 4 + 6 = 10, and the 100s at 31 and 1032 add nothing. In the last case 1 -
// -2147483647 is one more than 32 bits can hold and wraps to -2147483648.
INSTANTIATE_TEST_SUITE_P(Distance, SortWords, ::testing::Values(
    Case{"equal arrays", "1040 1 %rffg 1040 1 %rffg mc_distinct pop\n", "0\n"},
    Case{"cells 32 to 1031 only", array("aa", {}) + "1040 1 %rffg aacell poke 1040 1 %rffg one one "
                                                     "100 31 aa %put 100 1032 aa %put 5 32 tantra %put -5 1031 tantra %put "
                                                     "aa mc_distinct pop\n",
         "10\n"},
    Case{"differences wrap", "1040 1 %rffg 1040 1 %rffg -2147483647 32 tantra %put mc_distinct pop\n",
         "-2147483648\n"}),
    named_by_title<&Case::title>);

// In-process: large sorts give ascending keys and keep every item.
class LargeSorts : public ::testing::Test {
 protected:
  // The main stack belongs to the whole process, so its depth is put back to 0 before each test.
  void SetUp() override {
    korva::allocate_run_state();
    korva::main_depth = 0;
  }
  // Values go into cells 1 and up; cell 0 is the length, which cells() relies on. The caller
  // releases the array.
  static korva::Addr make(const std::vector<std::int32_t>& values) {
    const korva::Addr a = korva::new_array(static_cast<std::int32_t>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) korva::set_array_cell(a, static_cast<std::int64_t>(k + 1), values[k]);
    return a;
  }
  static std::vector<std::int32_t> cells(korva::Addr a) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(korva::array_cell(a, 0)));
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = korva::array_cell(a, static_cast<std::int64_t>(k + 1));
    return v;
  }
};

TEST_F(LargeSorts, IndexSortOfManyShapes) {
  // A fixed seed gives the same data on each run, so a failure can be repeated.
  std::mt19937 gen(7);
  const std::size_t n = 20000;
  std::vector<std::vector<std::int32_t>> shapes(5, std::vector<std::int32_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    shapes[0][k] = static_cast<std::int32_t>(gen());
    shapes[1][k] = static_cast<std::int32_t>(gen() % 5);  // many equal keys
    shapes[2][k] = static_cast<std::int32_t>(k);          // already ascending
    shapes[3][k] = static_cast<std::int32_t>(n - k);      // descending
    // Ordered input, in either direction, is the classic bad case for a partition sort that picks
    // its pivot poorly.
    shapes[4][k] = k % 2 ? INT32_MIN : INT32_MAX;         // the extremes
  }
  for (const auto& data : shapes) {
    const korva::Addr d = make(data);
    std::vector<std::int32_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::int32_t>(k + 1);
    const korva::Addr idx = make(order);
    korva::push_int(static_cast<std::int32_t>(d));
    korva::push_int(static_cast<std::int32_t>(idx));
    // Counted after both pushes, so that the texts they allocated are included and must be given
    // back by the word.
    const std::uint64_t blocks = lang::blocks_in_use();
    korva::word_qsort2();
    EXPECT_EQ(lang::blocks_in_use(), blocks - 2);  // the operands' texts; the sort stack is freed too
    EXPECT_EQ(korva::main_depth, 0);
    const std::vector<std::int32_t> sorted = cells(idx);
    std::vector<std::int32_t> keys;
    for (const std::int32_t i : sorted) keys.push_back(data[static_cast<std::size_t>(i - 1)]);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Sorting the indices themselves must give 1 to n again; ascending keys alone would also pass
    // if one index were repeated.
    std::vector<std::int32_t> items = sorted;
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, order);
    EXPECT_EQ(cells(d), data);
    lang::release(d);
    lang::release(idx);
  }
}

TEST_F(LargeSorts, RowSortsCompareLeftToRight) {
  std::mt19937 gen(11);
  const std::size_t n = 5000;
  std::vector<korva::Addr> rows(n);
  // The first two columns allow only 16 combinations, so the third column often decides. All three
  // allow 1600, so 5000 rows are certain to include equal keys.
  for (auto& r : rows)
    r = make({static_cast<std::int32_t>(gen() % 4), static_cast<std::int32_t>(gen() % 4) - 2,
              static_cast<std::int32_t>(gen() % 100)});
  // A matrix is an array whose cells hold the addresses of its rows.
  std::vector<std::int32_t> as_cells(rows.begin(), rows.end());
  const korva::Addr m = make(as_cells);
  using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
  auto key = [](std::int32_t row) {
    const auto a = static_cast<korva::Addr>(row);
    return Key{korva::array_cell(a, 1), korva::array_cell(a, 2), korva::array_cell(a, 3)};
  };
  korva::push_int(static_cast<std::int32_t>(m));
  korva::word_matrixsort3();
  const std::vector<std::int32_t> after = cells(m);
  std::vector<Key> keys;
  for (const std::int32_t r : after) keys.push_back(key(r));
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // Comparing sorted addresses shows that the same row arrays are still there, only in another
  // order.
  std::vector<std::int32_t> a = after, b = as_cells;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  for (const korva::Addr r : rows) lang::release(r);
  lang::release(m);
}

}  // namespace
