#pragma once
// The graphics datafile "kq.dat": the build's own holds three data objects
// and then, as object 3, the palette that the "@" set-up shows before the
// program's own palettes; a user's own may hold anything else around it.
#include <filesystem>
#include <string>
#include <string_view>

#include "graphics/palette.hpp"

namespace korva {

inline constexpr const char* kGraphicsDatafileName = "kq.dat";

// The file's bytes, as the build writes them and a new drive C: gets them.
std::string graphics_datafile_bytes();
// Writes kq.dat into a host folder. False when it could not be written.
bool write_graphics_datafile(const std::filesystem::path& folder);
// The palette of a graphics datafile: its object 3 (counting from 0) when
// that is a palette whose red, green and blue are each 0..63 (its filler
// bytes are taken as 0). The container is read here, never by the graphics
// library: unpacked or packed whole, objects packed one by one, properties,
// and objects of any type before the palette, nested datafiles among them,
// passed over by their sizes. False, `palette` untouched, when the bytes
// are no such datafile or end before its palette.
bool palette_of_datafile_bytes(std::string_view bytes, Palette& palette);
// The same for a datafile named by a DOS name, through the drive mapping;
// also false when the file is missing or no regular file.
bool load_datafile_palette(const std::string& dos_name, Palette& palette);

}  // namespace korva
