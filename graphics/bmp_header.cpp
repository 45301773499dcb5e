#include "graphics/bmp_header.hpp"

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

// Walks run-length pixels as the library's reader does: from the bottom
// row up, a byte past the file's end read as 255. True when every pixel
// it writes lies in the picture: the reader writes wherever the runs and
// moves take it.
bool runs_stay_inside(std::string_view file, const BmpHeader& h) {
  std::size_t at = h.pixel_offset;
  const auto next = [&]() -> std::int64_t { return at < file.size() ? static_cast<unsigned char>(file[at++]) : 255; };
  std::int64_t line = h.height - 1, pos = 0;
  const auto fits = [&](std::int64_t n) { return line >= 0 && line < h.height && pos + n <= h.width; };
  while (line >= 0) {
    const std::int64_t count = next(), code = next();
    if (count > 0) {  // a run of count pixels
      if (!fits(count)) return false;
      pos += count;
    } else if (code == 0) {  // end of the line
      --line;
      pos = 0;
    } else if (code == 1) {  // end of the picture
      return true;
    } else if (code == 2) {  // a move right and up
      pos += next();
      line -= next();
    } else {  // `code` pixels as they stand, padded to 16 bits
      if (!fits(code)) return false;
      pos += code;
      const std::int64_t bytes = h.compression == 2 ? (code + 1) / 2 : code;
      at += static_cast<std::size_t>(bytes + bytes % 2);
    }
  }
  return true;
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
