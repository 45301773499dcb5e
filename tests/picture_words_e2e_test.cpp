// The picture buffer typed at the prompt: its cells, the operations that
// transform it, the words run over every cell, and its exchange with picture
// files and matrices. Pictures are small fixtures: a cleared buffer with a
// few cells set, read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/picture_fixtures.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;
using fixtures::Cell;
using fixtures::picture;
using fixtures::print_cells;
using fixtures::printed_values;
using fixtures::set_cells;

struct Case {
  const char* title;
  std::vector<Cell> before;  // set in a cleared picture `pic`
  std::string run;           // the line run on it
  std::vector<Cell> after;   // cells read back
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

class PictureOperation : public ::testing::TestWithParam<Case> {};

TEST_P(PictureOperation, LeavesTheseCells) {
  const Case& c = GetParam();
  EXPECT_EQ(printed(picture("pic") + set_cells("pic", c.before) + c.run + "\n" + print_cells("pic", c.after)),
            printed_values(c.after))
      << c.title;
}

// The value rules, each on values in row 1.
std::vector<Cell> row1(std::vector<int> values) {
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < values.size(); ++i) cells.push_back({1, static_cast<int>(i) + 1, values[i]});
  return cells;
}

INSTANTIATE_TEST_SUITE_P(ValueRules, PictureOperation, ::testing::Values(
    Case{"cleanse", row1({5, 200}), "pic qvp-cleanse", {{1, 1, 0}, {1, 2, 0}, {200, 200, 0}}},
    Case{"invert", row1({0, 1, 2, 255}), "pic qvp-invert", row1({1, 0, 2, 255})},
    Case{"convert to 0 and 1", row1({64, 128, 192, 129, 0, 255}), "pic qvp-convert-to-01", row1({0, 0, 0, 1, 0, 1})},
    Case{"reverse", row1({128, 191, 0, 70}), "pic qvp-reverse", row1({191, 128, 191, 185})},
    Case{"contrast", row1({191, 140, 0, 178}), "pic qvp-contrast", row1({191, 143, 128, 190})},
    Case{"contrast2", row1({135, 191, 150}), "pic qvp-contrast2", row1({128, 191, 150})},
    Case{"up colours", row1({188, 128, 0}), "pic qvp-up-colors", row1({191, 132, 132})},
    Case{"sharp", row1({48, 63, 0, 1, 255}), "pic qvp-sharp", row1({128, 188, 128, 68, 188})},
    Case{"threshold", row1({149, 150, 0, 255}), "150 pic qvp-threshold", row1({128, 191, 128, 191})},
    Case{"threshold below everything", row1({0, 7}), "-5 pic qvp-threshold", row1({191, 191})},
    Case{"normal", row1({0, 1, 3, 200, 2, 64, 254, 255}), "pic qvp-normal", row1({191, 128, 131, 136, 191, 183, 145, 149})}),
    named_by_title<&Case::title>);

INSTANTIATE_TEST_SUITE_P(Neighbourhoods, PictureOperation, ::testing::Values(
    // A dark cell takes the bright value two below it into its right-hand
    // neighbour, or the one two to its right into the neighbour below.
    Case{"contours down", {{3, 1, 150}}, "pic qvp-contours", {{1, 2, 150}, {2, 1, 0}, {3, 1, 150}}},
    Case{"contours right", {{1, 3, 140}}, "pic qvp-contours", {{2, 1, 140}, {1, 2, 0}, {1, 3, 140}}},
    Case{"contours leave the last rows and columns", {{200, 198, 150}, {198, 200, 150}}, "pic qvp-contours",
         {{198, 199, 0}, {199, 198, 0}, {199, 199, 0}}},
    Case{"kinky", {{1, 1, 140}, {4, 2, 144}, {1, 5, 129}}, "pic qvp-kinky",
         {{2, 1, 139}, {2, 2, 128}, {195, 194, 128}, {1, 1, 140}, {2, 195, 0}, {196, 1, 0}}},
    // Each step reads what earlier steps wrote.
    Case{"polish", {{1, 1, 30}, {2, 2, 60}, {1, 2, 90}, {1, 200, 200}}, "pic qvp-polish",
         {{2, 1, 60}, {2, 2, 30}, {3, 1, 30}, {1, 1, 30}, {1, 200, 200}, {2, 200, 0}}}),
    named_by_title<&Case::title>);

INSTANTIATE_TEST_SUITE_P(Moves, PictureOperation, ::testing::Values(
    Case{"transpose", {{1, 2, 7}, {3, 5, 9}}, "pic qvp-xy-switch", {{2, 1, 7}, {5, 3, 9}, {1, 2, 0}, {3, 5, 0}}},
    Case{"transpose twice", {{1, 2, 7}, {3, 5, 9}}, "pic qvp-xy-switch pic qvp-xy-switch", {{1, 2, 7}, {3, 5, 9}, {2, 1, 0}}},
    Case{"quarter turn", {{1, 1, 7}, {200, 1, 9}, {50, 60, 11}}, "pic qvp-rotate",
         {{1, 200, 7}, {1, 1, 9}, {60, 151, 11}, {200, 1, 0}}},
    Case{"four quarter turns", {{1, 1, 7}, {200, 1, 9}, {50, 60, 11}}, "pic qvp-rotate pic qvp-rotate pic qvp-rotate pic qvp-rotate",
         {{1, 1, 7}, {200, 1, 9}, {50, 60, 11}, {1, 200, 0}}},
    Case{"stretch", {{89, 45, 77}, {1, 1, 5}}, "pic qvp-stretch",
         {{100, 100, 77}, {101, 101, 77}, {102, 100, 0}, {1, 1, 5}, {1, 3, 5}, {2, 2, 5}, {1, 5, 0}, {89, 45, 0}}},
    Case{"angle 0", {{1, 1, 11}, {100, 100, 22}, {200, 200, 33}, {150, 40, 44}}, "9 0 pic qvp-angel",
         {{1, 2, 11}, {100, 102, 22}, {199, 200, 33}, {149, 41, 44}, {1, 1, 9}, {100, 1, 9}, {200, 1, 9}, {150, 150, 0}}},
    Case{"angle 90 degrees piles on the first row", {{1, 1, 11}, {100, 100, 22}, {200, 200, 33}}, "265 900 pic qvp-angel",
         {{1, 3, 33}, {1, 1, 9}, {150, 150, 9}}},
    Case{"angle -5 degrees", {{1, 1, 11}, {100, 100, 22}, {200, 200, 33}, {150, 40, 44}}, "7 -50 pic qvp-angel",
         {{30, 17, 11}, {120, 124, 22}, {200, 200, 33}, {175, 69, 44}, {1, 1, 7}, {150, 150, 0}}},
    Case{"move left", {{1, 6, 7}, {200, 200, 9}}, "5 pic qvp-num-mover",
         {{1, 1, 7}, {200, 195, 9}, {1, 195, 0}, {1, 196, 191}, {200, 200, 191}}},
    Case{"move left by 3", {{1, 4, 7}}, "pic qvp-mover", {{1, 1, 7}, {1, 197, 0}, {1, 198, 191}, {100, 200, 191}}},
    Case{"move by 0, 200 or less than 0 leaves the picture", {{1, 1, 7}, {1, 200, 9}},
         "0 pic qvp-num-mover 200 pic qvp-num-mover -1 pic qvp-num-mover -2147483648 pic qvp-num-mover",
         {{1, 1, 7}, {1, 200, 9}}}),
    named_by_title<&Case::title>);

// Every cell word takes its operands and then does nothing with a block too
// small for a picture; with too few operands it takes nothing.
INSTANTIATE_TEST_SUITE_P(Operands, PictureOperation, ::testing::Values(
    Case{"too small a block", {{1, 1, 7}}, "5 %make qvp-invert 1 1 5 %make qvp-angel 3 5 %make qvp-num-mover", {{1, 1, 7}}}),
    named_by_title<&Case::title>);

TEST(PictureOperands, TooFewAreLeftAlone) {
  EXPECT_EQ(printed("7 qvp-threshold pop 7 8 qvp-angel pop pop qvp-invert qvp-cleanse ge ge 3 pop\n"), "7\n8\n7\n3\n");
}

// Reading and setting single cells never reaches beyond the buffer.
TEST(PictureCells, StayInTheirBuffer) {
  const std::string p = picture("pic");
  EXPECT_EQ(printed(p + "7 1 1 pic em 8 200 200 pic em 9 1 2 pic em 3 1 1000 pic em 4 1 -3 pic em\n" +
                    print_cells("pic", {{1, 1}, {200, 200}, {2, 1}, {1000, 1}, {-3, 1}}) + "1 1 0 ge pop\n"),
            "7\n8\n9\n0\n0\n0\n");
}

// The word run on every cell: its cell value arrives in v11 and what it
// leaves there is stored; the walk stands in v2 (column) and v3 (row).
const std::string kWords =
    "//sublime inc11 v11 1 add tov11 super|\nvar visits\n//sublime cnt visits incvar super|\n"
    "//sublime spot v3 1000 mul v2 add tov11 super|\n//sublime onerow 1 tov4 v11 1 add tov11 super|\n";

INSTANTIATE_TEST_SUITE_P(EveryCell, PictureOperation, ::testing::Values(
    Case{"qvp-force raises every cell", {{1, 1, 255}, {200, 200, 7}}, kWords + ":inc11 warpaddress pic qvp-force",
         {{1, 1, 0}, {1, 2, 1}, {100, 100, 1}, {200, 200, 8}}},
    Case{"qvp-force2 skips empty cells", {{1, 1, 255}, {200, 200, 7}}, kWords + ":inc11 warpaddress pic qvp-force2",
         {{1, 1, 0}, {1, 2, 0}, {200, 200, 8}}},
    Case{"the word sees the walk", {}, kWords + ":spot warpaddress pic qvp-force", {{2, 3, 2003 % 256}, {200, 200, 200200 % 256}}},
    Case{"the word steers the walk", {}, kWords + ":onerow warpaddress pic qvp-force", {{1, 200, 1}, {2, 1, 0}}},
    Case{"a null operand does nothing", {{1, 1, 3}}, kWords + "0 pic qvp-force :inc11 warpaddress 0 qvp-force2", {{1, 1, 3}}},
    Case{"the walk ends where the word points it at the environment's blocks", {{1, 1, 3}},
         kWords + "//sublime steer :add warpaddress tov1 v11 1 add tov11 super|\n:steer warpaddress pic qvp-force",
         {{1, 1, 3}, {1, 2, 0}}}),
    named_by_title<&Case::title>);

TEST(PictureEveryCell, LeavesTheVarStackAsItWas) {
  EXPECT_EQ(printed(kWords + picture("pic") + "^9 :inc11 warpaddress pic qvp-force 0 pic qvp-force2 (lnv (lnv\n"), "9\n");
}

TEST(PictureEveryCell, VisitsEachCellOnce) {
  EXPECT_EQ(printed(kWords + picture("pic") + "0 visits set :cnt warpaddress pic qvp-force visits var> pop\n" +
                    "0 visits set 5 7 9 pic em 5 1 1 pic em :cnt warpaddress pic qvp-force2 visits var> pop\n"),
            "40000\n2\n");
}

// Every word that writes a whole picture refuses an address whose 40000
// cells would reach a block the environment runs on: a built-in word's or a
// definition's code field, the main stack's slot table. Operations and
// walks take their operands and do nothing, readers push 0; afterwards the
// words still run and bye ends the session.
TEST(PictureEveryCell, TheEnvironmentsOwnBlocksAreNoPicture) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "P.QVP", std::string(40000, '\x07'));
  fixtures::IndexedImage bmp;
  bmp.colours[0] = {120, 160, 200};
  e2e::put_file(opt.root, "P.BMP", fixtures::indexed_bmp(bmp));
  // `slots` pushes the slot table's address; 0 getmem leaves its size, 4.
  const std::string setup = kWords + "stkvar slotscell\n0 getmem slotscell poke pop\n//sublime slots slotscell peek super|\n";
  for (const std::string target : {":add warpaddress", ":inc11 warpaddress", "slots"}) {
    SCOPED_TRACE(target);
    const std::string t = " " + target + " ";
    EXPECT_EQ(printed(setup + t + "qvp-cleanse" + t + "qvp-invert 150" + t + "qvp-threshold 9 0" + t + "qvp-angel 3" + t +
                          "qvp-num-mover" + t + "qvp-rotate\n:inc11 warpaddress" + t + "qvp-force :inc11 warpaddress" + t +
                          "qvp-force2 ^5 :inc11 warpaddress" + t + "qvp-force (lnv pop\n:\\p.qvp" + t +
                          "qvp-file-to-ram-sector pop :\\p.bmp" + t + "port-qvp pop :\\p.bmp" + t +
                          "port2-qvp pop\n3 4 add pop\nbye\n",
                      opt),
              "4\n5\n0\n0\n0\n7\n \n \nSEE YOU SOON!\n \n");
  }
}

// Blocks of the user's own making hold pictures as before: an array of
// 10001 cells, and a place inside a buffer.
TEST(PictureCells, UserBlocksHoldPictures) {
  EXPECT_EQ(printed("stkvar acell\n10001 %make acell poke\nacell peek qvp-cleanse 7 1 1 acell peek em acell peek qvp-invert\n" +
                    print_cells("acell peek", {{1, 1}, {1, 2}, {200, 200}})),
            "7\n1\n1\n");
  EXPECT_EQ(printed(picture("pic") + set_cells("pic", {{1, 1, 7}}) + "pic 200 add qvp-invert\n" +
                    print_cells("pic", {{1, 1}, {1, 2}, {2, 1}, {200, 200}})),
            "7\n0\n1\n1\n");
}

TEST(PictureEveryCell, RefusesWhatIsNoCodeField) {
  const std::string out = printed(picture("pic") + "^9 12345 pic qvp-force 7 pop\n(lnv 8 pop\n");
  EXPECT_NE(out.find("NOT A CODE FIELD: 12345"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find("NOT A CODE FIELD")), "NOT A CODE FIELD: 12345  \n8\n");
}

}  // namespace
