#pragma once
// The graphics datafile "kq.dat": three data objects and then, as object 3,
// the palette that the "@" set-up shows before the program's own palettes.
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
// True when the bytes are a datafile as the build writes it, but for the
// colours of its palette (each component 0..63, each filler 0): the same
// objects, properties, sizes and data, uncompressed, nothing after them.
// The graphics library reads no other: it trusts every field of every object.
bool graphics_datafile_as_built(std::string_view bytes);

// In the graphics module:
// The palette, object 3, of a datafile given as its bytes, when they pass
// graphics_datafile_as_built; the library reads these very bytes. Needs a
// live library (graphics mode or a FileWorkLibrary). False, `palette`
// untouched, for any other bytes.
bool palette_of_datafile_bytes(std::string_view bytes, Palette& palette);
// Reads the datafile (a DOS name, through the drive mapping) and takes its
// palette as above. In either mode and without a display. False, `palette`
// untouched, when the file is missing, is no regular file, or is not as the
// build writes it.
bool load_datafile_palette(const std::string& dos_name, Palette& palette);

}  // namespace korva
