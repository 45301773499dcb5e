// Matrices stored in and read from their two file forms, and the words that
// run another word over every non-zero cell, typed at the prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/array_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;
using fixtures::matrix;

// One run of the read tests: the text laid down as M.TXT, what is typed, and everything it must
// print. The cases name the file both as \m.txt and \M.TXT, so they also rely on letter case not
// mattering in names.
struct FileCase {
  const char* title;
  std::string file;      // contents of \M.TXT before the run
  std::string input;
  const char* expected;
};

class MatrixFileRead : public ::testing::TestWithParam<FileCase> {};

// Each case gets its own fresh root, so no file or change from one case reaches the next. M.TXT is
// written even for the missing-file cases, which therefore ask for none.txt instead.
TEST_P(MatrixFileRead, PrintExactly) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "M.TXT", GetParam().file);
  EXPECT_EQ(printed(GetParam().input, opt), GetParam().expected) << GetParam().title;
}

// file2pm puts one character code in each cell, row by row, and leaves 1 when the file ended
// first, -1 when the rows ran out first, 0 when the file did not open. With "xy" and "cd" in two
// rows of three, x and y become 120 and 121 and the third cell keeps its 5. A line end after the
// last row changes the result from 1 to -1, because the rows are used up before the end of the
// file is met. The byte C8 is 200, stored as 200 - 256 = -56.
INSTANTIATE_TEST_SUITE_P(Characters, MatrixFileRead, ::testing::Values(
    FileCase{"missing file", "", "^9 5 :\\none.txt 0 file2pm pop pop (lnv (lnv\n", "0\n5\n9\n"},
    FileCase{"end of file met", "xy\r\ncd", matrix("mata", {{0, 0, 5}, {0, 0, 0}}) + ":\\m.txt mata file2pm pop seemata\n",
             "1\n120, 121, 5\n99, 100, 0\n"},
    FileCase{"line feeds alone", "xy\ncd", matrix("mata", {{0, 0, 5}, {0, 0, 0}}) + ":\\m.txt mata file2pm pop seemata\n",
             "1\n120, 121, 5\n99, 100, 0\n"},
    FileCase{"rows used up first", "xy\r\ncd\r\n", matrix("mata", {{0, 0, 5}, {0, 0, 0}}) + ":\\m.txt mata file2pm pop\n",
             "-1\n"},
    FileCase{"a long line runs on", "xyz\n", matrix("mata", {{0, 0}, {0, 0}}) + ":\\m.txt mata file2pm pop seemata\n",
             "-1\n120, 121\n122, 0\n"},
    FileCase{"bytes are signed", "\xC8\xFF", matrix("mata", {{0, 0, 0}}) + ":\\M.TXT mata file2pm pop seemata\n",
             "1\n-56, -1, 0\n"},
    FileCase{"no rows", "xy", matrix("mata", {}) + "^4 :\\m.txt mata file2pm pop (lnv\n", "-1\n4\n"}),
    named_by_title<&FileCase::title>);

// filenum2pm takes the lines in threes: row, column, value, with positions counted from 1. So 1,
// 2, 5 stores 5 in the second cell of row 1. A value of 0 is still stored before it stops the
// reading, which is why 3, 3 becomes 0, 3. In the last case four groups miss the matrix and the
// reading goes on to 2, 1, 6; matb is printed too, to show that its cells were not touched.
INSTANTIATE_TEST_SUITE_P(Numbers, MatrixFileRead, ::testing::Values(
    FileCase{"missing file", "", "5 :\\none.txt 0 filenum2pm pop pop\n", "0\n5\n"},
    FileCase{"cells stored", "1\r\n2\r\n5\r\n2\r\n1\r\n7\r\n", matrix("mata", {{0, 0}, {0, 0}}) +
                                                             ":\\m.txt mata filenum2pm pop seemata\n",
             "1\n0, 5\n7, 0\n"},
    FileCase{"a 0 value stops", "1\n1\n0\n1\n2\n9\n", matrix("mata", {{3, 3}}) + ":\\m.txt mata filenum2pm pop seemata\n",
             "1\n0, 3\n"},
    FileCase{"row 0 stops", " +1\n 2x\n-4\n0\n1\n1\n2\n2\n2\n", matrix("mata", {{3, 3}, {3, 3}}) +
                                                              ":\\m.txt mata filenum2pm pop seemata\n",
             "1\n3, -4\n3, 3\n"},
    FileCase{"an incomplete group is ignored", "1\n1\n8\n2\n2\n", matrix("mata", {{3, 3}, {3, 3}}) +
                                                                ":\\m.txt mata filenum2pm pop seemata\n",
             "1\n8, 3\n3, 3\n"},
    FileCase{"positions outside the matrix store nothing",
             "9\n1\n5\n-1\n1\n5\n1\n100\n5\n1\n-3\n5\n2\n1\n6\n",
             matrix("mata", {{1, 2, 3, 4}, {1}}) + matrix("matb", {{7, 7, 7, 7}}) +
                 ":\\m.txt mata filenum2pm pop seemata seematb\n",
             "1\n1, 2, 3, 4\n6\n7, 7, 7, 7\n"}),
    named_by_title<&FileCase::title>);

// Writing a matrix, and reading back what was written: the number form
// keeps every cell, the character form only the low bytes of non-zero cells,
// packed to the left of their rows.
TEST(MatrixFileWrite, CharacterFileHasOneLinePerRowThatWroteSomething) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  // 322 is 256 + 66, so its low byte gives B. 256 has a low byte of 0, so row 2 writes nothing and
  // gets no empty line either; C then stands on the second line although it came from row 3.
  const std::string out =
      printed(matrix("mata", {{65, 0, 322}, {0, 256, 0}, {67}}) + ":\\out.txt mata pm2file pop\n", opt);
  EXPECT_EQ(out, "y\n");
  EXPECT_EQ(e2e::read_file(opt.root / "out.txt"), "AB\r\nC\r\n");
}

TEST(MatrixFileWrite, NumberFileHasThreeLinesPerNonZeroCell) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  EXPECT_EQ(printed(matrix("mata", {{0, 5}, {7, 0}}) + ":\\n.txt mata pm2filenum pop\n", opt), "y\n");
  // Row 1 column 2 holds 5 and row 2 column 1 holds 7; the two zero cells leave no trace, so a
  // reader must start from a matrix that already has zeros there.
  EXPECT_EQ(e2e::read_file(opt.root / "n.txt"), "1\r\n2\r\n5\r\n2\r\n1\r\n7\r\n");
}

TEST(MatrixFileWrite, BothFormsReadBack) {
  const std::string make = matrix("mata", {{-3, 0, 40}, {0, 70000, 1}}) + matrix("matb", {{0, 0, 0}, {0, 0, 0}}) +
                           matrix("matc", {{0, 0, 0}, {0, 0, 0}});
  // The four results are popped last first: -1 from file2pm, y from pm2file, 1 from filenum2pm, y
  // from pm2filenum. In matc the 40 has moved left over the zero, and 70000 has become 112, since
  // 70000 - 273 * 256 = 112.
  EXPECT_EQ(printed(make + ":\\n.txt mata pm2filenum :\\n.txt matb filenum2pm :\\c.txt mata pm2file "
                           ":\\c.txt matc file2pm pop pop pop pop seematb seematc\n"),
            "-1\ny\n1\ny\n-3, 0, 40\n0, 70000, 1\n-3, 40, 0\n112, 1, 0\n");
}

TEST(MatrixFileWrite, FilesThatCannotBeCreatedGiveN) {
  // The first two targets lie in a folder that does not exist, the third is the root folder
  // itself. The 6 printed at the end shows that the failed write left the value put up before it
  // alone.
  EXPECT_EQ(printed(matrix("mata", {{1}}) + ":\\nofolder\\x.txt mata pm2file pop :\\nofolder\\x.txt mata pm2filenum pop "
                                            "^6 :\\ mata pm2file pop (lnv\n"),
            "n\nn\nn\n6\n");
}

struct Case {
  const char* title;
  std::string input;
  const char* expected;
};

class MatrixIteration : public ::testing::TestWithParam<Case> {};

// These cases need no file, so they run with the default options and no root of their own.
TEST_P(MatrixIteration, PrintExactly) { EXPECT_EQ(printed(GetParam().input), GetParam().expected) << GetParam().title; }

// dbl works on the cell value on the stack, dblv on the one in v11. drp counts its visit and
// leaves no value behind; wherenow replaces the value by v3 * 10 + v2, the row and the column;
// onlyone sets v4, the last row of the walk, to 1.
const std::string kWords =
    "//sublime dbl 2 mul super|\n//sublime dblv v11 2 mul tov11 super|\nvar visits\n"
    "//sublime drp rm visits incvar super|\n//sublime wherenow rm v3 10 mul v2 add super|\n"
    "//sublime onlyone 2 mul 1 tov4 super|\n";

// Zero cells are passed over: wherenow gives 11, 0, 13 for a row of 1, 0, 3. With drp, visits ends
// at 2, not 4, because an empty stack after the first non-zero cell of a row abandons the rest of
// that row, and the cells keep their values. forvpm2 takes its first and last row from v3 and v4,
// so 2 and 2 double only the second row, and 2 and 1 walk none.
INSTANTIATE_TEST_SUITE_P(Walks, MatrixIteration, ::testing::Values(
    Case{"forpm doubles", kWords + matrix("mata", {{1, 0, 3}, {0, 0}, {-4}}) + "^9 :dbl warpaddress mata forpm seemata (lnv\n",
         "2, 0, 6\n0, 0\n-8\n9\n"},
    Case{"forvpm doubles", kWords + matrix("mata", {{1, 0, 3}, {5}}) + "^9 :dblv warpaddress mata forvpm seemata (lnv\n",
         "2, 0, 6\n10\n9\n"},
    Case{"the word sees where the walk stands", kWords + matrix("mata", {{1, 0, 3}, {5, 5}}) +
                                                    ":wherenow warpaddress mata forpm seemata\n",
         "11, 0, 13\n21, 22\n"},
    Case{"nothing left skips the row", kWords + matrix("mata", {{0, 1, 2}, {3, 4}, {0}}) +
                                           "0 visits set :drp warpaddress mata forpm seemata visits var> pop\n",
         "0, 1, 2\n3, 4\n0\n2\n"},
    Case{"the word steers the walk", kWords + matrix("mata", {{1, 2}, {3}}) + ":onlyone warpaddress mata forpm seemata\n",
         "2, 4\n3\n"},
    Case{"forvpm2 walks prepared rows", kWords + matrix("mata", {{1}, {2}, {3}}) +
                                            "vlots 2 tov3 2 tov4 vfree :dblv warpaddress mata forvpm2 seemata\n",
         "1\n4\n3\n"},
    Case{"forvpm2 with no rows", kWords + matrix("mata", {{1}, {2}}) +
                                     "vlots 2 tov3 1 tov4 vfree :dblv warpaddress mata forvpm2 seemata\n",
         "1\n2\n"},
    Case{"null word or matrix", kWords + matrix("mata", {{1}}) + "^9 0 mata forpm :dbl warpaddress 0 forvpm 0 0 forvpm2 "
                                                                  "seemata (lnv (lnv\n",
         "1\n9\n"},
    Case{"too few items", "^9 5 forpm forvpm forvpm2 pop (lnv\n", "5\n9\n"}),
    named_by_title<&Case::title>);

// A number that is no code field is refused and ends the run of the line.
TEST(MatrixIterationE2E, RefusesWhatIsNoCodeField) {
  const std::string out = printed(matrix("mata", {{1, 2}}) + "^9 12345 mata forpm 7 pop\nseemata vfree (lnv 8 pop\n");
  EXPECT_NE(out.find("NOT A CODE FIELD: 12345"), std::string::npos) << out;
  // The comparison starts at the printed matrix, since the wording around the message is not fixed
  // here. It shows that the cells are unchanged, that the next typed line still runs, and that
  // (lnv finds no 9 to print.
  EXPECT_EQ(out.substr(out.find("1, 2")), "1, 2\n8\n");
}

}  // namespace
