/*
 * Keeps the live palette in one file-local copy; with no show hook lent, setting a palette changes
 * that copy alone and nothing is drawn.
 */
#include "graphics/palette.hpp"

#include "graphics/display_mode.hpp"

namespace korva {

Palette builder_palette{};
Palette transform_palette{};
Palette bmp_file_palette{};
Palette program_palette{};
Palette dialog_saved_palette{};

namespace {

Palette live{};

}  // namespace

void set_live_palette(const Palette& p) {
  live = p;
  if (graphics_hooks.show_palette) graphics_hooks.show_palette(p);
}

const Palette& live_palette() { return live; }

void keep_live_palette(const Palette& p) { live = p; }

}  // namespace korva
