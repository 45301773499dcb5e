#pragma once
// The display-mode flag and the return to text mode.
#include <cstdint>

#include "graphics/palette.hpp"

namespace korva {

// Set (-1) while the graphics library is installed, 0 in text mode; any
// non-zero value means graphics mode.
extern std::int32_t graphics_on;

// What the graphics layer lends the text side while it is installed. It
// fills these in when it enters graphics mode; an empty hook is skipped.
struct GraphicsHooks {
  void (*leave)() = nullptr;         // shut the library down (allegro_exit)
  void (*clear_screen)() = nullptr;  // clear the screen bitmap to colour 0
  int (*keypressed)() = nullptr;     // non-zero when a key waits in its queue
  int (*readkey)() = nullptr;        // key number << 8 | character, waiting
  int (*key_shifts)() = nullptr;     // 1 Shift, 2 Ctrl, 4 Alt
  void (*clear_keybuf)() = nullptr;
  void (*show_palette)(const Palette&) = nullptr;  // while a screen is set
};
extern GraphicsHooks graphics_hooks;

// Back to text mode: the library shut down when it is installed, then the
// cursor shape and colours from their globals and a cleared console.
void text_mode();
// Text mode whatever the flag says, with the clears, a pacing step and a
// pause of 200 ms.
void force_text_mode();

}  // namespace korva
