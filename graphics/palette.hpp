#pragma once
// Palettes: the program's palette records, its own copy of the live palette
// and the palettes of BMP files.
//
// The display shows 6-bit components (0..63). Several words store larger
// values: the program's copy keeps them whole, and the library is handed
// each component masked to its low 6 bits, as the VGA DAC showed them.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/screen.hpp"

struct RGB;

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
// screen is set the library gets it masked to 6 bits.
void set_live_palette(const Palette& p);
// The program's copy of the live palette (what the words read back).
const Palette& live_palette();
// After a mode set the library shows its default palette: the program's
// copy takes it over.
void live_palette_from_library();

// Copies a palette as the library lays it out (256 entries).
void palette_from_library(const RGB* in, Palette& p);

// A colour of the live palette on the 0..255 scale the library reads it back
// with (getr, getg, getb of an 8-bit colour).
int red_of(int index);
int green_of(int index);
int blue_of(int index);

// Loads a BMP file (a DOS name, through the drive mapping) and its palette.
// Needs graphics mode or a live FileWorkLibrary; nullptr (and `palette`
// untouched) when the file cannot be read as a picture.
BitmapHandle load_bmp_file(const std::string& dos_name, Palette& palette);
// Reads just the palette of a BMP file, in either mode and without a
// display. False, `palette` untouched, when the file cannot be read.
bool load_bmp_palette(const std::string& dos_name, Palette& palette);

}  // namespace korva
