// Picture files typed at the prompt: read into and written from a picture
// buffer or a 200 x 200 integer matrix, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e.hpp"
#include "tests/picture_fixtures.hpp"

namespace {

using e2e::printed;
using fixtures::picture;
using fixtures::print_cells;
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

TEST(PictureFiles, ShortOrMissingFileLeavesTheBuffer) {
  Drive d;
  e2e::put_file(d.opt.root, "SHORT.QVP", sample_picture(39990));
  EXPECT_EQ(d.run(picture("pic") + set_cells("pic", {{1, 1, 42}, {200, 200, 43}}) +
                  "5 :\\short.qvp pic qvp-file-to-ram-sector pop :\\none.qvp pic qvp-file-to-ram-sector pop pop\n" +
                  print_cells("pic", {{1, 1}, {1, 2}, {200, 200}})),
            "0\n0\n5\n42\n0\n43\n");
}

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

}  // namespace
