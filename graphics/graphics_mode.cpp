#include "graphics/graphics_mode.hpp"

#include "core/startup.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/graphics_datafile.hpp"
#include "graphics/palette.hpp"
#include "graphics/palette_builders.hpp"
#include "graphics/screen.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

// The datafile's palette is shown first and at once replaced by the
// program's own. A missing or broken datafile is reported and skipped.
void show_datafile_palette() {
  Palette from_file;
  if (load_datafile_palette(kGraphicsDatafileName, from_file)) {
    set_live_palette(from_file);
    return;
  }
  print_line("  NO PALETTE IN kq.dat: THE PROGRAM'S OWN PALETTES ARE USED.  ");
}

// The second half of the set-up: datafile palette, the program's palettes,
// the interrupt handler, pointer, keys and a clear.
void finish_setup() {
  show_datafile_palette();
  build_blue_scales(builder_palette);
  set_live_palette(builder_palette);
  block_interrupt_signal();
  show_new_pointer();
  flush_keys();
  clear_by_mode();
  if (graphics_on == 0) enter_graphics_mode();
  if (graphics_on != 0) {
    build_blue_ramp(builder_palette);
    set_live_palette(builder_palette);
  }
  // The grey ramp: every entry's red and green take its blue.
  transform_palette = live_palette();
  for (PaletteEntry& e : transform_palette) e.r = e.g = e.b;
  set_live_palette(transform_palette);
}

}  // namespace

void enter_graphics_full_setup() {
  enter_graphics_for_setup();
  graphics_on = -1;
  finish_setup();
}

void leave_graphics_mode() {
  // Shuts the library down when it is installed.
  if (graphics_hooks.leave) graphics_hooks.leave();
  graphics_on = 0;
  text_mode();
}

}  // namespace korva
