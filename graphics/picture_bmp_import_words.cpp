// Importing a 200 x 200 BMP with one byte per pixel into a picture buffer
// as greys: the file's colour table becomes the BMP file palette, and each
// pixel's colour turns into one of the greys 128 to 191. Any other file
// (a compressed one too) is refused with a message that says what is asked
// for, and leaves the buffer as it was; so is a buffer address whose
// picture would reach a block the environment runs on, without a message.
#include <string>

#include "core/word_routines.hpp"
#include "dos/file_slots.hpp"
#include "graphics/palette.hpp"
#include "graphics/picture_bmp_import.hpp"
#include "graphics/picture_buffer.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

using picture::kSide;

// ( bmpname sector -- 1|0 ); `grey` turns a colour into a grey level.
template <typename Grey>
void import(Grey grey) {
  if (!main_has(2)) return;
  const Addr sector = as_addr(pop_int());
  const std::string name = pop_file_name();
  const picture::BmpRead read = picture::read_indexed_bmp(name);
  if (!read.bmp) {
    if (read.error == picture::BmpReadError::not_indexed_200)
      print_line(("  NOT AN UNCOMPRESSED 8-BIT BMP OF 200 X 200 PIXELS: " + name + "  ").c_str());
    push_int(0);
    return;
  }
  // Entries the file has no colour for keep what they held.
  for (int i = 0; i < read.bmp->colours; ++i) {
    const auto& [r, g, b] = read.bmp->palette[static_cast<std::size_t>(i)];
    PaletteEntry& e = bmp_file_palette[static_cast<std::size_t>(i)];
    e.r = r, e.g = g, e.b = b;
  }
  std::uint8_t* cells = picture::writable_cells_at(sector);
  if (!cells) {
    push_int(0);
    return;
  }
  // The file holds the bottom row first.
  for (std::size_t i = 0; i < picture::kCells; ++i) {
    const PaletteEntry& e = bmp_file_palette[read.bmp->pixels[i]];
    const int row = kSide - static_cast<int>(i / kSide), column = static_cast<int>(i % kSide) + 1;
    cells[picture::cell_offset(row, column)] = static_cast<std::uint8_t>(128 + grey(e) % 64);
  }
  push_int(1);
}

}  // namespace

void word_port_minus_qvp() {
  import([](const PaletteEntry& e) { return (e.r + e.g + e.b) / 3; });
}
void word_port2_minus_qvp() {
  import([](const PaletteEntry& e) { return e.g; });
}

}  // namespace korva
