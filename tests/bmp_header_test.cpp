// Which run-length coded BMP files the graphics library's decoder is given:
// those on which every pixel it writes lies in the picture. Each row is a
// picture's pixel bytes, walked escape by escape as the decoder walks them.
#include <gtest/gtest.h>

#include <string>

#include "graphics/bmp_header.hpp"
#include "tests/bmp_fixtures.hpp"

namespace {

struct RunsCase {
  const char* name;
  int bits;  // 8: runs of bytes, 4: runs of half bytes
  int width, height;
  std::string stored;  // the pixel bytes
  bool read;
};

std::string runs_file(const RunsCase& c) {
  fixtures::IndexedImage im;
  im.width = c.width;
  im.height = c.height;
  im.bits = c.bits;
  im.compression = c.bits == 8 ? 1 : 2;
  im.colours.resize(c.bits == 8 ? 256 : 16);
  im.stored_pixels = c.stored;
  return fixtures::indexed_bmp(im);
}

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (const int v : b) s += static_cast<char>(v);
  return s;
}

std::string repeated(const std::string& s, int times) {
  std::string r;
  for (int i = 0; i < times; ++i) r += s;
  return r;
}

TEST(BmpHeader, RunsAreReadWhenEveryPixelTheDecoderWritesLiesInThePicture) {
  const RunsCase cases[] = {
      // The end of a row, of the picture, and runs up to a row's end.
      {"rows_of_full_runs", 8, 8, 2, bytes({8, 0x41, 0, 0, 8, 0x42, 0, 1}), true},
      {"every_row_ended_no_end_of_picture", 8, 8, 2, bytes({8, 0x41, 0, 0, 8, 0x42, 0, 0}), true},
      {"a_run_one_past_the_row", 8, 8, 2, bytes({9, 0x41, 0, 1}), false},
      // Past the file's end every byte reads as 255: runs of 255 pixels
      // until one passes the row's end.
      {"a_file_ending_in_a_run", 8, 300, 1, bytes({100}), false},
      // Moves: the decoder goes on writing wherever they take it.
      {"move_past_the_top_then_a_run", 8, 8, 8, bytes({0, 2, 0, 8, 5, 0x41, 0, 1}), false},
      {"move_past_the_top_then_pixels", 8, 8, 8, bytes({0, 2, 0, 8, 0, 3, 1, 2, 3, 0, 0, 1}), false},
      {"move_past_the_top_then_the_row_end", 8, 8, 8, bytes({0, 2, 0, 8, 0, 0, 0, 1}), true},
      {"move_to_the_top_row_then_a_run", 8, 8, 8, bytes({0, 2, 0, 7, 5, 0x41, 0, 1}), true},
      {"move_to_the_row_end_then_a_run", 8, 8, 2, bytes({0, 2, 8, 0, 1, 0x41, 0, 1}), false},
      {"two_moves_past_the_top_then_a_run", 8, 8, 8, bytes({0, 2, 1, 4, 0, 2, 1, 4, 1, 0x41, 0, 1}), false},
      // A move past the row's end by more than one ends the row.
      {"move_past_the_row_end_starts_the_next_row", 8, 8, 2, bytes({0, 2, 10, 0, 8, 0x41, 0, 1}), true},
      {"move_past_the_row_end_then_past_the_top", 8, 8, 1, bytes({0, 2, 10, 0, 1, 0x41, 0, 1}), true},
      // A picture of no rows: its first run is written above it.
      {"no_rows_a_run", 8, 8, 0, bytes({5, 0x41, 0, 1}), false},
      {"no_rows_no_run", 8, 8, 0, bytes({0, 1}), true},
      {"no_columns_a_run", 8, 0, 2, bytes({1, 0x41, 0, 1}), false},
      // Pixels as they stand: an odd count is padded to 16 bits, so the
      // run after it is 0x41 pixels, not 5.
      {"pixels_then_their_padding", 8, 8, 2, bytes({0, 3, 1, 2, 3, 0, 5, 0x41, 0, 1}), true},
      {"pixels_whose_padding_starts_a_long_run", 8, 8, 2, bytes({0, 3, 1, 2, 3, 5, 0x41, 0, 1}), false},
      {"pixels_past_the_row", 8, 8, 2, bytes({0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}), false},
      // Half bytes: pixels as they stand come in words of four.
      {"half_bytes_full_runs", 4, 8, 2, bytes({8, 0x12, 0, 0, 8, 0x34, 0, 1}), true},
      {"half_bytes_pixels_in_two_words", 4, 8, 2, bytes({0, 5, 0x12, 0x34, 0x50, 0, 3, 0x41, 0, 1}), true},
      {"half_bytes_pixels_whose_word_starts_a_long_run", 4, 8, 2, bytes({0, 5, 0x12, 0x34, 0x50, 3, 0x41, 0, 1}),
       false},
      {"half_bytes_move_past_the_top_then_a_run", 4, 8, 8, bytes({0, 2, 0, 8, 5, 0x41, 0, 1}), false},
      {"half_bytes_no_rows_a_run", 4, 8, 0, bytes({5, 0x41, 0, 1}), false},
      // Rows of a move up by one and a run: in 64 rows the last run is on
      // the top row, in 63 above it.
      {"a_move_up_every_row", 8, 8, 64, repeated(bytes({0, 2, 3, 1, 5, 0x41, 0, 0}), 32), true},
      {"a_move_up_every_row_one_row_short", 8, 8, 63, repeated(bytes({0, 2, 3, 1, 5, 0x41, 0, 0}), 32), false},
  };
  for (const RunsCase& c : cases) EXPECT_EQ(korva::library_can_read_bmp(runs_file(c)), c.read) << c.name;
}

}  // namespace
