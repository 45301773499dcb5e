#pragma once
// Reading the pixels and colour table of a 200 x 200 BMP file with one byte
// per pixel, for importing it into a picture buffer. Nothing is read beyond
// the file's end.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::picture {

struct IndexedBmp {
  // The colour table as the graphics library keeps palettes: red, green and
  // blue of 0 to 63 (the file's 8-bit values divided by 4), for the entries
  // the file holds (`colours` of them, the others 0).
  std::array<std::array<std::uint8_t, 3>, 256> palette{};
  int colours = 0;
  // The 40000 pixels as the file stores them: the bottom row of the image
  // first, each row from the left.
  std::vector<std::uint8_t> pixels;
};

enum class BmpReadError { cannot_open, not_indexed_200 };

struct BmpRead {
  std::optional<IndexedBmp> bmp;
  BmpReadError error = BmpReadError::cannot_open;
};

// Reads an uncompressed 8-bit BMP of exactly 200 x 200 pixels (rows stored
// bottom-up or top-down) from a file of the drive. A file that is anything
// else, or shorter than its headers say, is refused.
BmpRead read_indexed_bmp(const std::string& dos_name);
// The same for a file's first bytes (as many as the reader takes of a file).
std::optional<IndexedBmp> indexed_bmp_from_bytes(std::string_view file);

}  // namespace korva::picture
