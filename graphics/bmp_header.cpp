#include "graphics/bmp_header.hpp"

#include <algorithm>

namespace korva {

namespace {

std::uint32_t u32(std::string_view b, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}
std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The depths and compressions the library reads: 0 plain, 1 and 2 run
// lengths of 8 and 4 bits, 3 bit fields.
bool library_encoding(const BmpHeader& h) {
  switch (h.compression) {
    case 0: return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    case 1: return h.bits == 8;
    case 2: return h.bits == 4;
    case 3: return h.bits == 16 || h.bits == 32;
    default: return false;
  }
}

bool run_lengths(const BmpHeader& h) { return h.compression == 1 || h.compression == 2; }

// Walks run-length pixels escape by escape, as the library's decoder does:
// rows from the bottom up, a row left as soon as its position passes the
// width by more than one (a move can take it there), the picture ended when
// an end of a row takes it below the top row. Moves change the row and the
// position without bounds, and the decoder writes wherever they take it:
// true only when every pixel it writes lies in the picture, so that it
// writes neither above the top row nor past a row's end (for the top row,
// past what it allocated). Past the file's end a byte reads as 255. The
// decoder reads 65535 there for a four-bit code or a move's rows, which
// only has the walk refuse a file where the decoder might not write
// outside: past the end come only runs of 255 pixels, which never end a row.
bool runs_stay_inside(std::string_view file, const BmpHeader& h) {
  std::size_t at = h.pixel_offset;
  const auto next = [&]() -> std::int64_t { return at < file.size() ? static_cast<unsigned char>(file[at++]) : 255; };
  const auto skip = [&](std::int64_t bytes) { at = std::min(file.size(), at + static_cast<std::size_t>(bytes)); };
  std::int64_t line = h.height - 1;  // -1 for a picture of no rows: its first run writes above it
  for (;;) {
    std::int64_t pos = 0;
    const auto writes_inside = [&](std::int64_t pixels) { return line >= 0 && pos + pixels <= h.width; };
    bool row_ends = false;
    while (!row_ends) {
      const std::int64_t count = next(), code = next();
      if (count > 0) {  // a run of `count` pixels
        if (!writes_inside(count)) return false;
        pos += count;
      } else if (code == 0) {  // end of the row
        row_ends = true;
      } else if (code == 1) {  // end of the picture
        return true;
      } else if (code == 2) {  // a move right and up
        pos += next();
        line -= next();
      } else {  // `code` pixels as they stand: bytes padded to 16 bits, words of four pixels
        if (!writes_inside(code)) return false;
        pos += code;
        skip(h.compression == 2 ? (code + 3) / 4 * 2 : code + code % 2);
      }
      if (pos - 1 > h.width) row_ends = true;
    }
    if (--line < 0) return true;
  }
}

}  // namespace

std::optional<BmpHeader> read_bmp_header(std::string_view file) {
  constexpr std::size_t at = kBmpFileHeaderBytes;
  if (file.size() < at + 4 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  BmpHeader h;
  h.pixel_offset = u32(file, 10);
  h.info_size = u32(file, at);
  if (h.info_size == kBmpOs2InfoBytes && file.size() >= at + kBmpOs2InfoBytes) {
    h.width = u16(file, at + 4);
    h.height = u16(file, at + 6);
    h.bits = u16(file, at + 10);
    return h;
  }
  if (h.info_size < kBmpWindowsInfoBytes || file.size() < at + kBmpWindowsInfoBytes) return std::nullopt;
  h.width = static_cast<std::int32_t>(u32(file, at + 4));
  h.height = static_cast<std::int32_t>(u32(file, at + 8));
  h.bits = u16(file, at + 14);
  h.compression = u32(file, at + 16);
  h.colours_used = u32(file, at + 32);
  return h;
}

bool library_can_read_bmp(std::string_view file) {
  if (file.size() > kLargestLibraryBmp) return false;
  const std::optional<BmpHeader> h = read_bmp_header(file);
  // The library reads these two forms only.
  if (!h || (h->info_size != kBmpWindowsInfoBytes && h->info_size != kBmpOs2InfoBytes) || !library_encoding(*h))
    return false;
  if (h->width < 0 || h->height < 0 || h->width > kLargestBmpSide || h->height > kLargestBmpSide ||
      h->width * h->height > kMostBmpPixels)
    return false;
  if (h->pixel_offset < h->colour_table() || h->pixel_offset > file.size()) return false;
  if (run_lengths(*h)) return runs_stay_inside(file, *h);
  // Plain rows must all be there.
  const auto row = static_cast<std::uint64_t>((h->width * h->bits + 31) / 32 * 4);
  return h->pixel_offset + row * static_cast<std::uint64_t>(h->height) <= file.size();
}

}  // namespace korva
