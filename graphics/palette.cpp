#include "graphics/palette.hpp"

#include <allegro.h>

namespace korva {

Palette builder_palette{};
Palette transform_palette{};
Palette bmp_file_palette{};
Palette program_palette{};
Palette dialog_saved_palette{};

namespace {

static_assert(sizeof(PaletteEntry) == sizeof(RGB) && sizeof(Palette) == sizeof(PALETTE));

Palette live{};

void to_library(const Palette& p, PALETTE out) {
  for (std::size_t i = 0; i < p.size(); ++i)
    out[i] = RGB{static_cast<unsigned char>(p[i].r & 63), static_cast<unsigned char>(p[i].g & 63),
                 static_cast<unsigned char>(p[i].b & 63), p[i].filler};
}

}  // namespace

void palette_from_library(const RGB* in, Palette& p) {
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = {in[i].r, in[i].g, in[i].b, in[i].filler};
}

void set_live_palette(const Palette& p) {
  live = p;
  if (!screen_is_set()) return;
  PALETTE shown;
  to_library(p, shown);
  set_palette(shown);
}

const Palette& live_palette() { return live; }

void live_palette_from_library() {
  if (!screen_is_set()) return;
  PALETTE shown;
  get_palette(shown);
  palette_from_library(shown, live);
}

int red_of(int index) { return _rgb_scale_6[live[static_cast<std::size_t>(index & 255)].r & 63]; }
int green_of(int index) { return _rgb_scale_6[live[static_cast<std::size_t>(index & 255)].g & 63]; }
int blue_of(int index) { return _rgb_scale_6[live[static_cast<std::size_t>(index & 255)].b & 63]; }

BitmapHandle load_bmp_file(const std::string& dos_name, Palette& palette) {
  PALETTE read;
  BitmapHandle b(load_bitmap(graphics_file_path(dos_name).c_str(), read));
  if (b) palette_from_library(read, palette);
  return b;
}

bool load_bmp_palette(const std::string& dos_name, Palette& palette) {
  const FileWorkLibrary library;
  if (!library.ok()) return false;
  return load_bmp_file(dos_name, palette) != nullptr;
}

}  // namespace korva
