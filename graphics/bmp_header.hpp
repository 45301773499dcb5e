#pragma once
// The headers of a BMP file, as the readers of BMP files look at them, and
// what the graphics library's own BMP reader can be handed safely.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

inline constexpr std::uint32_t kBmpFileHeaderBytes = 14;
// The information header's sizes: the Windows form (this or more), the OS/2 form.
inline constexpr std::uint32_t kBmpWindowsInfoBytes = 40;
inline constexpr std::uint32_t kBmpOs2InfoBytes = 12;

struct BmpHeader {
  std::uint32_t pixel_offset = 0;  // where the pixels start in the file
  std::uint32_t info_size = 0;     // bytes of the information header
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: the rows are stored from the top
  std::uint16_t bits = 0;   // per pixel
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;  // 0: as many as the bits give

  // Where the colour table starts.
  std::uint64_t colour_table() const { return std::uint64_t{kBmpFileHeaderBytes} + info_size; }
};

// The headers at the start of a file's bytes: the file header and an
// information header of the Windows form (40 bytes or more) or the OS/2
// form (12 bytes, no compression or colour count). Nothing when the bytes
// are too short for them or are no BMP's.
std::optional<BmpHeader> read_bmp_header(std::string_view file);

// The largest picture the graphics library is given: far more than the
// screen shows, and within what it allocates quickly.
inline constexpr std::int64_t kLargestBmpSide = 16384;
inline constexpr std::int64_t kMostBmpPixels = std::int64_t{1} << 25;
// The largest file it is given: such a picture at 32 bits a pixel, with
// room for the headers and a colour table.
inline constexpr std::size_t kLargestLibraryBmp = std::size_t{kMostBmpPixels} * 4 + (std::size_t{1} << 16);

// True when the graphics library's BMP reader can be given the file: no
// larger than kLargestLibraryBmp, a header form, depth and compression
// that it reads, a picture of at most the largest size stored from the
// bottom row up, offsets and (uncompressed) pixel rows that lie within the
// file, and (run-length coded) runs and moves that keep every pixel the
// decoder writes inside the picture. Anything else could have the reader
// allocate gigabytes, or write past what it allocated.
bool library_can_read_bmp(std::string_view file);

}  // namespace korva
