#pragma once
// Palettes as the graphics library holds them, and BMP files read through it.
#include <string>
#include <string_view>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"

struct RGB;

namespace korva {

// Shows `p` on the screen, each component masked to 6 bits; lent to the
// text side while a screen is set.
void show_palette(const Palette& p);
// After a mode set the library shows its default palette: the program's
// copy takes it over.
void live_palette_from_library();

// Copies a palette as the library lays it out (256 entries), every filler 0.
void palette_from_library(const RGB* in, Palette& p);

// Loads a BMP file (a DOS name, through the drive mapping) and its palette.
// Needs graphics mode or a live FileWorkLibrary; nullptr (and `palette`
// untouched) when the file cannot be read as a picture. Entries the file's
// colour table lacks keep their colour; every filler becomes 0.
BitmapHandle load_bmp_file(const std::string& dos_name, Palette& palette);
// The same for a file's bytes.
BitmapHandle load_bmp_bytes(std::string_view file, Palette& palette);

}  // namespace korva
