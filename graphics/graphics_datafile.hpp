#pragma once
// The graphics datafile "kq.dat": three data objects and then, as object 3,
// the palette that the "@" set-up shows before the program's own palettes.
#include <filesystem>
#include <string>

#include "graphics/palette.hpp"

namespace korva {

inline constexpr const char* kGraphicsDatafileName = "kq.dat";

// The file's bytes, as the build writes them and a new drive C: gets them.
std::string graphics_datafile_bytes();
// Writes kq.dat into a host folder. False when it could not be written.
bool write_graphics_datafile(const std::filesystem::path& folder);
// True when the host file is an uncompressed datafile whose every property
// and object lies whole within it (the library's loader trusts the sizes).
bool graphics_datafile_is_whole(const std::string& host);
// Loads the datafile (a DOS name, through the drive mapping) and takes its
// object 3 when that is a palette; the datafile is unloaded again. In either
// mode and without a display. False, `palette` untouched, when the file is
// missing, short or has no palette there. In the graphics module.
bool load_datafile_palette(const std::string& dos_name, Palette& palette);

}  // namespace korva
