// The moves of a whole picture on a full, irregular fixture: turns and
// transposes give the picture back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "graphics/picture_buffer.hpp"
#include "graphics/picture_operations.hpp"

namespace {

using namespace korva::picture;

using Picture = std::array<std::uint8_t, kCells>;

// The seed is fixed, so every call returns the same picture; the turn-and-transpose test relies on
// this when it builds its two copies separately.
Picture irregular() {
  Picture p;
  std::uint32_t x = 12345;
  for (auto& v : p) {
    x = x * 1103515245u + 12345u;
    // The low bits of this generator repeat in short cycles, so each cell takes bits 16 to 23.
    v = static_cast<std::uint8_t>(x >> 16);
  }
  return p;
}

TEST(PictureMoves, GiveThePictureBack) {
  const Picture original = irregular();
  Picture p = original;
  rotate(p.data());
  EXPECT_NE(p, original);
  EXPECT_EQ(p[0], original[cell_offset(200, 1)]);  // (1, 1) holds the old (200, 1)
  EXPECT_EQ(p[199], original[0]);                   // (1, 200) the old (1, 1)
  // With the turn above, these make four quarter turns, a full circle.
  rotate(p.data());
  rotate(p.data());
  rotate(p.data());
  EXPECT_EQ(p, original);
  xy_switch(p.data());
  // A transpose that did nothing would still pass the round trip below, so one moved cell is
  // checked.
  EXPECT_EQ(p[cell_offset(3, 7)], original[cell_offset(7, 3)]);
  xy_switch(p.data());
  EXPECT_EQ(p, original);
}

TEST(PictureMoves, TurnIsTransposeThenRowsMirrored) {
  Picture turned = irregular(), mirrored = irregular();
  rotate(turned.data());
  xy_switch(mirrored.data());
  // For (1, 1) this reads the transpose at (1, 200), which is the original's (200, 1).
  for (int r = 1; r <= kSide; ++r)
    for (int c = 1; c <= kSide; ++c)
      ASSERT_EQ(turned[cell_offset(r, c)], mirrored[cell_offset(r, kSide + 1 - c)]) << r << "," << c;
}

}  // namespace
