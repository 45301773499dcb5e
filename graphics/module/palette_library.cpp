#include "graphics/module/palette_library.hpp"

#include <allegro.h>

#include "platform/file_bytes.hpp"

namespace korva {

namespace {

static_assert(sizeof(PaletteEntry) == sizeof(RGB) && sizeof(Palette) == sizeof(PALETTE));

void to_library(const Palette& p, PALETTE out) {
  for (std::size_t i = 0; i < p.size(); ++i)
    out[i] = RGB{static_cast<unsigned char>(p[i].r & 63), static_cast<unsigned char>(p[i].g & 63),
                 static_cast<unsigned char>(p[i].b & 63), p[i].filler};
}

}  // namespace

void palette_from_library(const RGB* in, Palette& p) {
  // The library's readers (BMP files, datafiles, the live palette) set red,
  // green and blue only: the filler is whatever the memory held.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = {in[i].r, in[i].g, in[i].b, 0};
}

void show_palette(const Palette& p) {
  PALETTE shown;
  to_library(p, shown);
  set_palette(shown);
}

void live_palette_from_library() {
  if (!screen_is_set()) return;
  PALETTE shown;
  get_palette(shown);
  Palette p;
  palette_from_library(shown, p);
  keep_live_palette(p);
}

BitmapHandle load_bmp_file(const std::string& dos_name, Palette& palette) {
  const std::string host = graphics_file_path(dos_name);
  // The library would read a folder or a device as a file.
  if (!platform::readable_regular_file(host)) return nullptr;
  // A file with a short colour table leaves the rest of the entries to the
  // caller: they keep what they held.
  PALETTE read;
  for (std::size_t i = 0; i < palette.size(); ++i) read[i] = RGB{palette[i].r, palette[i].g, palette[i].b, 0};
  BitmapHandle b(load_bitmap(host.c_str(), read));
  if (b) palette_from_library(read, palette);
  return b;
}

bool load_bmp_palette(const std::string& dos_name, Palette& palette) {
  const FileWorkLibrary library;
  if (!library.ok()) return false;
  return load_bmp_file(dos_name, palette) != nullptr;
}

}  // namespace korva
