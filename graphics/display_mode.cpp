/*
 * Leaves graphics mode through the installed hook, then sets the console's cursor shape and
 * colours from shared globals and clears it.
 */
#include "graphics/display_mode.hpp"

#include <unistd.h>

#include "text/console_output.hpp"
#include "platform/waits.hpp"

namespace korva {

std::int32_t graphics_on = 0;
GraphicsHooks graphics_hooks;

namespace {

void apply_cursor_shape() { console_cursor_shape(solid_cursor != 0); }

void apply_colours() {
  console_textcolor(text_colour);
  console_textbackground(background_colour);
}

}  // namespace

void text_mode() {
  if (graphics_on) {
    // The hook runs while graphics_on is still set; clearing the flag afterwards makes a repeated
    // call skip the shutdown.
    if (graphics_hooks.leave) graphics_hooks.leave();
    graphics_on = 0;
  }
  apply_cursor_shape();
  apply_colours();
  console_clrscr();
}

void force_text_mode() {
  text_mode();
  clear_by_mode();
  pacing_step();
  clear_by_mode();
  console_flush();
  if (!platform::waits_skipped()) usleep(200 * 1000);
  apply_cursor_shape();
  apply_colours();
  apply_cursor_shape();
}

}  // namespace korva
