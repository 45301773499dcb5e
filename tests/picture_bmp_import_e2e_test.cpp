// Importing 200 x 200 BMP files with one byte per pixel into a picture
// buffer as greys, typed at the prompt; the BMP files are made by the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/picture_fixtures.hpp"

namespace {

using fixtures::IndexedImage;
using fixtures::picture;
using fixtures::print_cells;

const std::string kNotIndexed = "  NOT AN UNCOMPRESSED 8-BIT BMP OF 200 X 200 PIXELS: \\pic.bmp  \n";

// Pixels of entry 5 everywhere but a few: the top-left pixel uses entry 7,
// the bottom-left entry 9 and the top-right entry 200.
IndexedImage sample() {
  IndexedImage im;
  im.colours[5] = {120, 160, 200};  // 30, 40, 50 on the display's scale
  im.colours[7] = {252, 0, 0};      // 63, 0, 0
  im.colours[9] = {0, 255, 0};      // 0, 63, 0
  im.colours[200] = {4, 8, 15};     // 1, 2, 3
  im.pixels.assign(200 * 200, 5);
  im.pixels[0] = 7;
  im.pixels[199 * 200] = 9;
  im.pixels[199] = 200;
  return im;
}

// The sample's colours in a file compressed as image programs write it
// (RLE8): every row one run of entry 5, then the row's end; the image's end.
std::string rle8_bmp() {
  IndexedImage im = sample();
  im.compression = 1;
  std::string whole = fixtures::indexed_bmp(im);
  const std::uint32_t offset = fixtures::get_le(whole, 10, 4);
  std::string runs;
  for (int row = 0; row < 200; ++row) runs += {static_cast<char>(200), '\x05', '\0', '\0'};
  runs += {'\0', '\x01'};
  whole.resize(offset);
  whole += runs;
  std::string size;
  fixtures::put_le(size, static_cast<std::uint32_t>(runs.size()), 4);
  whole.replace(34, 4, size);
  size.clear();
  fixtures::put_le(size, static_cast<std::uint32_t>(whole.size()), 4);
  whole.replace(2, 4, size);
  return whole;
}

std::string import(const std::string& bmp, const std::string& word) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  if (!bmp.empty()) e2e::put_file(opt.root, "PIC.BMP", bmp);
  return e2e::printed(picture("pic") + "5 5 5 pic em\n:\\pic.bmp pic " + word + " pop\n" +
                          print_cells("pic", {{1, 1}, {200, 1}, {1, 200}, {5, 5}, {100, 100}}),
                      opt);
}

TEST(BmpImport, MeanOfTheColourOrItsGreen) {
  const std::string bmp = fixtures::indexed_bmp(sample());
  // Mean: (63 + 0 + 0) / 3 = 21, 63 / 3 = 21, (1 + 2 + 3) / 3 = 2, (30 + 40 + 50) / 3 = 40.
  EXPECT_EQ(import(bmp, "port-qvp"), "1\n149\n149\n130\n168\n168\n");
  // Green: 0, 63, 2, 40.
  EXPECT_EQ(import(bmp, "port2-qvp"), "1\n128\n191\n130\n168\n168\n");
}

TEST(BmpImport, RowsStoredFromTheTopAndShortColourTables) {
  IndexedImage im = sample();
  im.top_down = true;
  EXPECT_EQ(import(fixtures::indexed_bmp(im), "port-qvp"), "1\n149\n149\n130\n168\n168\n");
  im.colours.resize(201);
  EXPECT_EQ(import(fixtures::indexed_bmp(im), "port-qvp"), "1\n149\n149\n130\n168\n168\n");
}

TEST(BmpImport, OtherFilesAreRefusedAndLeaveTheBuffer) {
  const std::string untouched = "0\n0\n0\n0\n5\n0\n";
  EXPECT_EQ(import("", "port-qvp"), untouched);
  IndexedImage wide = sample();
  wide.width = 201;
  wide.pixels.assign(201 * 200, 5);
  IndexedImage deep = sample();
  deep.bits = 24;
  IndexedImage packed = sample();
  packed.compression = 1;
  const std::string whole = fixtures::indexed_bmp(sample());
  // Each is told what is asked for, a compressed file too.
  for (const std::string& bmp : {fixtures::indexed_bmp(wide), fixtures::indexed_bmp(deep), fixtures::indexed_bmp(packed),
                                 rle8_bmp(), whole.substr(0, whole.size() - 1), whole.substr(0, 60), std::string("BM"),
                                 std::string("not a picture at all")})
    EXPECT_EQ(import(bmp, "port2-qvp"), kNotIndexed + untouched);
  EXPECT_EQ(import(rle8_bmp(), "port-qvp"), kNotIndexed + untouched);
}

}  // namespace
