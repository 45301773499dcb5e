// Picture files typed at the prompt: read into and written from a picture
// buffer or a 200 x 200 integer matrix, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// 40000 bytes, byte i holding i * 7 (low 8 bits).
std::string sample_picture(std::size_t size = 40000) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

int sample_cell(int row, int column) { return ((row - 1) * 200 + column - 1) * 7 % 256; }

// Lines making `mat` push a new matrix of `rows` rows of `columns` zeros;
// row `short_row` has one element fewer.
std::string matrix(int rows, int columns, int short_row = 0) {
  std::string s = "stkvar matcell\n//sublime mat matcell peek super|\n" + std::to_string(rows) + " %make matcell poke\n";
  for (int r = 1; r <= rows; ++r)
    s += std::to_string(r == short_row ? columns - 1 : columns) + " %make " + std::to_string(r) + " mat %put\n";
  return s;
}

struct Drive {
  e2e::Options opt;
  Drive() { opt.root = e2e::fresh_root(); }
  std::string run(const std::string& input) { return printed(input, opt); }
  std::string file(const std::string& name) const { return e2e::read_file(opt.root / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(opt.root / name); }
};

TEST(PictureFiles, BufferRoundTripIsByteForByte) {
  Drive d;
  e2e::put_file(d.opt.root, "P.QVP", sample_picture() + "trailing bytes are ignored");
  EXPECT_EQ(d.run(picture("pic") + ":\\p.qvp pic qvp-file-to-ram-sector pop\n" +
                  print_cells("pic", {{1, 1}, {1, 2}, {2, 1}, {200, 200}}) + ":\\out.qvp pic ram-sector-to-qvp-file pop\n"),
            "1\n0\n7\n" + std::to_string(sample_cell(2, 1)) + "\n" + std::to_string(sample_cell(200, 200)) + "\ny\n");
  EXPECT_EQ(d.file("out.qvp"), sample_picture());
}

// A short file reads as far as it goes, the cells past its end at 255; a
// file that cannot be opened leaves the buffer or matrix as it was.
struct ReadCase {
  const char* title;
  std::optional<std::string> file;  // put as P.QVP; a folder when "/"
  std::string flag;
  std::vector<Cell> after;          // in a picture whose (1, 1) was 42 and (200, 200) 43
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.title; }

class PictureFileRead : public ::testing::TestWithParam<ReadCase> {
 protected:
  Drive d;
  void SetUp() override {
    const ReadCase& c = GetParam();
    if (c.file == "/")
      std::filesystem::create_directories(d.opt.root / "P.QVP");
    else if (c.file)
      e2e::put_file(d.opt.root, "P.QVP", *c.file);
  }
};

TEST_P(PictureFileRead, IntoABuffer) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(d.run(picture("pic") + set_cells("pic", {{1, 1, 42}, {200, 200, 43}}) +
                  "5 :\\p.qvp pic qvp-file-to-ram-sector pop pop\n" + print_cells("pic", c.after)),
            c.flag + "\n5\n" + printed_values(c.after));
}

TEST_P(PictureFileRead, IntoAMatrix) {
  const ReadCase& c = GetParam();
  std::string prints;
  for (const Cell& cell : c.after)
    prints += std::to_string(cell.column) + " " + std::to_string(cell.row) + " mat gm pop ";
  EXPECT_EQ(d.run(matrix(200, 200) + "42 1 1 mat pm 43 200 200 mat pm\n5 :\\p.qvp mat qvpfile2pm pop pop\n" + prints + "\n"),
            c.flag + "\n5\n" + printed_values(c.after));
}

INSTANTIATE_TEST_SUITE_P(Files, PictureFileRead, ::testing::Values(
    ReadCase{"ten bytes short", sample_picture(39990), "1",
             {{1, 1, 0}, {1, 2, 7}, {200, 190, sample_cell(200, 190)}, {200, 191, 255}, {200, 200, 255}}},
    ReadCase{"one byte", std::string("\x09"), "1", {{1, 1, 9}, {1, 2, 255}, {100, 100, 255}, {200, 200, 255}}},
    ReadCase{"empty", std::string(), "1", {{1, 1, 255}, {1, 2, 255}, {100, 100, 255}, {200, 200, 255}}},
    ReadCase{"missing", std::nullopt, "0", {{1, 1, 42}, {1, 2, 0}, {200, 200, 43}}},
    ReadCase{"a folder", std::string("/"), "0", {{1, 1, 42}, {1, 2, 0}, {200, 200, 43}}}),
    named_by_title<&ReadCase::title>);

TEST(PictureFiles, WriteThatFailsSaysNAndKeepsTheOlderFile) {
  Drive d;
  e2e::put_file(d.opt.root, "DIR/KEEP", "x");
  EXPECT_EQ(d.run(picture("pic") + "5 :\\nofolder\\x.qvp pic ram-sector-to-qvp-file pop :\\dir pic ram-sector-to-qvp-file "
                                   "pop 1 1 %make ram-sector-to-qvp-file pop pop\n"),
            "n\nn\nn\n5\n");
  EXPECT_EQ(d.file("DIR/KEEP"), "x");
  EXPECT_FALSE(d.exists("nofolder"));
  EXPECT_FALSE(d.exists("1"));
}

TEST(PictureFiles, FullDiskKeepsTheOlderFile) {
  Drive d;
  d.opt.env["KORVA_DISKFULL_AFTER"] = "1000";
  e2e::put_file(d.opt.root, "OLD.QVP", "older picture");
  EXPECT_EQ(d.run(picture("pic") + ":\\old.qvp pic ram-sector-to-qvp-file pop\n"), "n\n");
  EXPECT_EQ(d.file("OLD.QVP"), "older picture");
}

TEST(PictureFiles, MatrixRoundTripKeepsTheLowBytes) {
  Drive d;
  e2e::put_file(d.opt.root, "P.QVP", sample_picture());
  EXPECT_EQ(d.run(matrix(200, 200) + ":\\p.qvp mat qvpfile2pm pop 2 1 mat gm pop 200 200 mat gm pop\n" +
                  "300 1 1 mat pm -1 3 1 mat pm :\\m.qvp mat pm2qvpfile pop\n"),
            "1\n7\n" + std::to_string(sample_cell(200, 200)) + "\ny\n");
  std::string expected = sample_picture();
  expected[0] = static_cast<char>(300 % 256);
  expected[2] = static_cast<char>(255);
  EXPECT_EQ(d.file("m.qvp"), expected);
}

TEST(PictureFiles, MatrixOfAnotherShapeIsRefused) {
  for (const auto& [rows, short_row] : {std::pair{199, 0}, std::pair{200, 137}}) {
    Drive d;
    e2e::put_file(d.opt.root, "P.QVP", sample_picture());
    EXPECT_EQ(d.run(matrix(rows, 200, short_row) + ":\\p.qvp mat qvpfile2pm pop 1 1 mat gm pop :\\m.qvp mat pm2qvpfile pop\n"),
              "0\n0\nn\n")
        << rows << " rows, short row " << short_row;
    EXPECT_FALSE(d.exists("m.qvp"));
  }
}

// A matrix whose row is a block the environment runs on (here a built-in
// word's code field) takes no picture; the words still run afterwards.
TEST(PictureFiles, MatrixRowInTheEnvironmentIsRefused) {
  Drive d;
  e2e::put_file(d.opt.root, "P.QVP", sample_picture());
  EXPECT_EQ(d.run(matrix(200, 200) + ":add warpaddress 7 mat %put :\\p.qvp mat qvpfile2pm pop\n3 4 add pop\n"), "0\n7\n");
}

}  // namespace
