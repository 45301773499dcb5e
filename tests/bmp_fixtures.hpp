#pragma once
// BMP files with one byte per pixel, made by the tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct IndexedImage {
  int width = 200;
  int height = 200;
  // Colour table entries as the file stores them: red, green, blue (0-255).
  std::vector<std::array<std::uint8_t, 3>> colours = std::vector<std::array<std::uint8_t, 3>>(256);
  // Pixels row by row from the top of the image, `width` a row.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(200 * 200);
  bool top_down = false;    // rows stored from the top (a negative height)
  int bits = 8;             // what the header claims
  std::uint32_t compression = 0;
  std::uint32_t stated_width = 0;  // what the header claims instead, when not 0
  std::uint32_t stated_height = 0;
  // The pixel bytes as the file stores them (runs, say), in place of
  // `pixels`, when not empty.
  std::string stored_pixels;
};

inline void put_le(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The bytes of the BMP file of the image (rows padded to four bytes).
inline std::string indexed_bmp(const IndexedImage& im) {
  const int stride = (im.width + 3) / 4 * 4;
  const auto table = static_cast<std::uint32_t>(im.colours.size() * 4);
  const std::uint32_t offset = 14 + 40 + table;
  std::string s = "BM";
  put_le(s, offset + static_cast<std::uint32_t>(stride * im.height), 4);
  put_le(s, 0, 4);
  put_le(s, offset, 4);
  put_le(s, 40, 4);
  put_le(s, im.stated_width ? im.stated_width : static_cast<std::uint32_t>(im.width), 4);
  put_le(s, im.stated_height ? im.stated_height : static_cast<std::uint32_t>(im.top_down ? -im.height : im.height), 4);
  put_le(s, 1, 2);
  put_le(s, static_cast<std::uint32_t>(im.bits), 2);
  put_le(s, im.compression, 4);
  put_le(s, static_cast<std::uint32_t>(stride * im.height), 4);
  put_le(s, 2835, 4);
  put_le(s, 2835, 4);
  put_le(s, im.colours.size() == 256 ? 0 : static_cast<std::uint32_t>(im.colours.size()), 4);
  put_le(s, 0, 4);
  for (const auto& c : im.colours) s += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), '\0'};
  if (!im.stored_pixels.empty()) return s + im.stored_pixels;
  for (int row = 0; row < im.height; ++row) {
    const int from = im.top_down ? row : im.height - 1 - row;
    for (int x = 0; x < stride; ++x)
      s += x < im.width ? static_cast<char>(im.pixels[static_cast<std::size_t>(from * im.width + x)]) : '\0';
  }
  return s;
}

inline std::uint32_t get_le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// Reads back a BMP file with one byte per pixel (as the captures write
// them); an image of width 0 when the bytes are not one.
inline IndexedImage read_indexed_bmp(const std::string& s) {
  IndexedImage im;
  im.width = 0;
  if (s.size() < 54 || s[0] != 'B' || s[1] != 'M' || get_le(s, 28, 2) != 8 || get_le(s, 30, 4) != 0) return im;
  const std::uint32_t offset = get_le(s, 10, 4), info = get_le(s, 14, 4);
  const int width = static_cast<int>(get_le(s, 18, 4));
  const int height = static_cast<int>(get_le(s, 22, 4));
  const std::uint32_t used = get_le(s, 46, 4);
  const int stride = (width + 3) / 4 * 4;
  if (height <= 0 || s.size() < offset + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)) return im;
  im.colours.assign(used == 0 ? 256 : used, {});
  for (std::size_t i = 0; i < im.colours.size(); ++i) {
    const std::size_t at = 14 + info + 4 * i;
    im.colours[i] = {static_cast<std::uint8_t>(s[at + 2]), static_cast<std::uint8_t>(s[at + 1]),
                     static_cast<std::uint8_t>(s[at])};
  }
  im.width = width;
  im.height = height;
  im.pixels.assign(static_cast<std::size_t>(width * height), 0);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x)
      im.pixels[static_cast<std::size_t>(row * width + x)] =
          static_cast<std::uint8_t>(s[offset + static_cast<std::size_t>((height - 1 - row) * stride + x)]);
  return im;
}

// Pixel (x, y) of an image, 0-based from the top-left.
inline int pixel(const IndexedImage& im, int x, int y) {
  return im.pixels[static_cast<std::size_t>(y * im.width + x)];
}

}  // namespace fixtures
