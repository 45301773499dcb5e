// libFuzzer target: arbitrary bytes as the graphics datafile kq.dat, read by
// the program's own reader of the container as the "@" set-up reads it
// (the graphics library never sees them). Whatever the sizes inside say,
// the reader ends, reads nothing past the bytes and holds no more than its
// buffers; a palette it takes has every component within 0..63.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/graphics_datafile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  korva::Palette palette{};
  if (!korva::palette_of_datafile_bytes(bytes, palette)) return 0;
  for (const korva::PaletteEntry& e : palette)
    if (e.r > 63 || e.g > 63 || e.b > 63 || e.filler != 0) __builtin_trap();
  return 0;
}
