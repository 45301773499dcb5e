#include "graphics/picture_bmp_import.hpp"

#include <algorithm>
#include <cstdio>

#include "graphics/picture_buffer.hpp"
#include "platform/dos_path.hpp"

namespace korva::picture {

namespace {

constexpr long kFileHeaderBytes = 14;
constexpr std::uint32_t kSmallestInfoHeader = 40;

std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Reads `count` bytes at `offset`; false when the file ends first.
bool read_at(std::FILE* f, long offset, std::uint8_t* into, std::size_t count) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(into, 1, count, f) == count;
}

std::optional<IndexedBmp> parse(std::FILE* f) {
  std::uint8_t head[kFileHeaderBytes + kSmallestInfoHeader];
  if (!read_at(f, 0, head, sizeof head) || head[0] != 'B' || head[1] != 'M') return std::nullopt;
  const std::uint32_t pixel_offset = u32(head + 10);
  const std::uint8_t* info = head + kFileHeaderBytes;
  const std::uint32_t info_size = u32(info);
  const auto width = static_cast<std::int32_t>(u32(info + 4));
  const auto height = static_cast<std::int32_t>(u32(info + 8));
  const std::uint16_t bits = u16(info + 14);
  const std::uint32_t compression = u32(info + 16);
  const std::uint32_t colours_used = u32(info + 32);
  if (info_size < kSmallestInfoHeader || info_size > 1024 || bits != 8 || compression != 0 || width != kSide ||
      (height != kSide && height != -kSide) || colours_used > 256 || pixel_offset > (1u << 20))
    return std::nullopt;

  IndexedBmp bmp;
  bmp.colours = colours_used == 0 ? 256 : static_cast<int>(colours_used);
  std::vector<std::uint8_t> table(static_cast<std::size_t>(bmp.colours) * 4);
  if (!read_at(f, kFileHeaderBytes + static_cast<long>(info_size), table.data(), table.size())) return std::nullopt;
  for (int i = 0; i < bmp.colours; ++i) {
    const std::uint8_t* entry = &table[static_cast<std::size_t>(i) * 4];  // blue, green, red, unused
    bmp.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(entry[2] / 4),
                                                static_cast<std::uint8_t>(entry[1] / 4),
                                                static_cast<std::uint8_t>(entry[0] / 4)};
  }
  // 200 bytes a row is already a multiple of four: the rows lie back to back.
  bmp.pixels.resize(kCells);
  if (!read_at(f, static_cast<long>(pixel_offset), bmp.pixels.data(), kCells)) return std::nullopt;
  if (height < 0) {  // stored top-down: turn it into the usual bottom-up order
    for (int r = 0; r < kSide / 2; ++r)
      std::swap_ranges(bmp.pixels.begin() + r * kSide, bmp.pixels.begin() + (r + 1) * kSide,
                       bmp.pixels.begin() + (kSide - 1 - r) * kSide);
  }
  return bmp;
}

}  // namespace

BmpRead read_indexed_bmp(const std::string& dos_name) {
  platform::FileHandle f = platform::dos_fopen(dos_name, "rb");
  if (!f) return {std::nullopt, BmpReadError::cannot_open};
  return {parse(f.get()), BmpReadError::not_indexed_200};
}

}  // namespace korva::picture
