// The mouse words: the pointer shown or hidden, the buttons, movement and
// position. Before the library is installed there is no mouse: the buttons
// read as up and the mouse as still.
#include <allegro.h>

#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/screen.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

bool button_held(int bit) { return graphics_library_installed() && (mouse_b & bit) != 0; }

}  // namespace

void word_showmouse() { show_pointer(); }
void word_unshowmouse() { hide_pointer(); }
void word_mouseclick() { push_flag(button_held(1)); }
void word_mouseclickr() { push_flag(button_held(2)); }

// ( -- x y ) 1-based; in graphics mode only.
void word_mousexy() {
  if (graphics_on == 0) return;
  const bool installed = graphics_library_installed();
  push_int(installed ? mouse_x + 1 : 1);
  push_int(installed ? mouse_y + 1 : 1);
}

// ( -- flag ) "y" when the mouse moved since the last reading.
void word_mmotion() {
  int dx = 0, dy = 0;
  if (graphics_library_installed()) get_mouse_mickeys(&dx, &dy);
  push_flag(dx != 0 || dy != 0);
}

}  // namespace korva
