// The palette of the graphics datafile, read through the library.
#include <allegro.h>

#include <memory>

#include "graphics/graphics_datafile.hpp"
#include "graphics/module/palette_library.hpp"
#include "graphics/screen.hpp"

namespace korva {

namespace {

struct DatafileDeleter {
  void operator()(DATAFILE* d) const noexcept { unload_datafile(d); }
};

}  // namespace

bool load_datafile_palette(const std::string& dos_name, Palette& palette) {
  const std::string host = graphics_file_path(dos_name);
  if (!graphics_datafile_is_whole(host)) return false;
  const FileWorkLibrary library;
  if (!library.ok()) return false;
  const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(host.c_str()));
  if (!data) return false;
  constexpr int kPaletteObject = 3;
  for (int i = 0; i <= kPaletteObject; ++i)
    if (data.get()[i].type == DAT_END) return false;
  const DATAFILE& object = data.get()[kPaletteObject];
  if (object.type != DAT_PALETTE || object.size < static_cast<long>(sizeof(PALETTE))) return false;
  palette_from_library(static_cast<const RGB*>(object.dat), palette);
  return true;
}

}  // namespace korva
