#pragma once
// Palettes: the program's palette records and its own copy of the live
// palette.
//
// The display shows 6-bit components (0..63). Several words store larger
// values: the program's copy keeps them whole, and the library is handed
// each component masked to its low 6 bits, as the VGA DAC showed them.
#include <array>
#include <cstdint>
#include <string>

namespace korva {

// Laid out as the library's RGB entry: red, green, blue and a filler byte.
struct PaletteEntry {
  std::uint8_t r = 0, g = 0, b = 0, filler = 0;
  bool operator==(const PaletteEntry&) const = default;
};
using Palette = std::array<PaletteEntry, 256>;

// The program's palette records, zero at start, living for the whole run.
extern Palette builder_palette;       // work palette of the palette builders and the "@" set-up
extern Palette transform_palette;     // work copy of the transforms and of shown BMP pictures
extern Palette bmp_file_palette;      // palette of the last BMP file loaded for its palette
extern Palette program_palette;       // the program's own: getpal, putpal, readpal, writepal, captures
extern Palette dialog_saved_palette;  // the palette saved around the folder dialog

// Makes `p` the live palette: the program's copy takes it whole, and when a
// screen is set it is shown there.
void set_live_palette(const Palette& p);
// The program's copy of the live palette (what the words read back).
const Palette& live_palette();
// The program's copy takes `p`, which the screen shows already.
void keep_live_palette(const Palette& p);

// Reads just the palette of a BMP file (a DOS name, through the drive
// mapping), in either mode and without a display. False, `palette`
// untouched, when the file cannot be read. In the graphics module.
bool load_bmp_palette(const std::string& dos_name, Palette& palette);

}  // namespace korva
