/*
 * Decodes a 200 x 200 indexed BMP into a palette and pixel indices. The file reader fetches a
 * bounded prefix and hands it to the byte parser, which checks the header fields, then the
 * lengths, before it copies anything. Rows leave it bottom first, whichever way the file stored
 * them.
 */
#include "graphics/picture_bmp_import.hpp"

#include <algorithm>

#include "graphics/bmp_header.hpp"
#include "graphics/picture_buffer.hpp"
#include "platform/dos_path.hpp"
#include "platform/file_bytes.hpp"

namespace korva::picture {

namespace {

constexpr std::uint32_t kLargestInfoHeader = 1024;
// Caps the pixel offset so that offset plus picture is at most 1048576 + 40000 = 1088576 bytes,
// exactly what is read.
constexpr std::uint32_t kFarthestPixels = 1u << 20;
// Enough of the file for the farthest pixels.
constexpr std::size_t kBytesRead = kFarthestPixels + kCells;

}  // namespace

std::optional<IndexedBmp> indexed_bmp_from_bytes(std::string_view file) {
  const std::optional<BmpHeader> h = read_bmp_header(file);
  if (!h || h->info_size < kBmpWindowsInfoBytes || h->info_size > kLargestInfoHeader || h->bits != 8 || h->compression != 0 ||
      h->width != kSide || (h->height != kSide && h->height != -kSide) || h->colours_used > 256 ||
      h->pixel_offset > kFarthestPixels)
    return std::nullopt;

  IndexedBmp bmp;
  // In a BMP header a count of 0 means the full 256 entries.
  bmp.colours = h->colours_used == 0 ? 256 : static_cast<int>(h->colours_used);
  const std::size_t table = h->colour_table();
  // Must precede the copying: the table loop indexes unchecked, and substr throws when the offset
  // lies past the end.
  if (file.size() < table + static_cast<std::size_t>(bmp.colours) * 4 || file.size() < h->pixel_offset + kCells)
    return std::nullopt;
  for (int i = 0; i < bmp.colours; ++i) {
    const auto entry = [&](std::size_t k) {  // blue, green, red, unused
      return static_cast<std::uint8_t>(file[table + static_cast<std::size_t>(i) * 4 + k]);
    };
    bmp.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(entry(2) / 4),
                                                static_cast<std::uint8_t>(entry(1) / 4),
                                                static_cast<std::uint8_t>(entry(0) / 4)};
  }
  // 200 bytes a row is already a multiple of four: the rows lie back to back.
  const std::string_view pixels = file.substr(h->pixel_offset, kCells);
  bmp.pixels.assign(pixels.begin(), pixels.end());
  if (h->height < 0) {  // stored top-down: turn it into the usual bottom-up order
    // Swaps row r with row 199 - r, from 0 and 199 to 99 and 100.
    for (int r = 0; r < kSide / 2; ++r)
      std::swap_ranges(bmp.pixels.begin() + r * kSide, bmp.pixels.begin() + (r + 1) * kSide,
                       bmp.pixels.begin() + (kSide - 1 - r) * kSide);
  }
  return bmp;
}

BmpRead read_indexed_bmp(const std::string& dos_name) {
  const std::optional<std::string> file = platform::read_file_bytes(platform::host_path(dos_name), kBytesRead);
  if (!file) return {std::nullopt, BmpReadError::cannot_open};
  // The error is set even on success, so callers must test bmp first.
  return {indexed_bmp_from_bytes(*file), BmpReadError::not_indexed_200};
}

}  // namespace korva::picture
