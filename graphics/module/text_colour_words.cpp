// Text drawn on the graphics screen, in a given colour or one searched for
// in the live palette.
#include <allegro.h>

#include <cstring>

#include "core/word_routines.hpp"
#include "graphics/colour_search.hpp"
#include "graphics/module/drawing.hpp"
#include "stacks/main_stack.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// ( text x y [colour] -- ): the text as it stands, its top-left corner at
// pixel x, y counted from 0, in the library's font on background colour 0.
void write_text(bool colour_given, int (*search)()) {
  if (!main_has(colour_given ? 4 : 3)) return;
  const int given = colour_given ? pop_int() : 1;
  const std::int64_t y = pop_int(), x = pop_int();
  const int colour = search ? search() : given;
  char scratch[515] = {0};
  std::uint8_t text[kTextHolder];
  pop_into_holder(text);
  std::memcpy(scratch, text + 1, text[0]);
  BITMAP* s = screen_bitmap();
  if (!s) return;
  const int left = drawing::near(x), top = drawing::near(y);
  const PointerOffScreen off(
      ScreenArea::around({{left, top}}).with(left + text_length(font, scratch) - 1, top + text_height(font) - 1));
  textout_ex(s, font, scratch, left, top, colour, 0);
}

}  // namespace

void word_writetext() { write_text(false, nullptr); }
void word_writetextcol() { write_text(true, nullptr); }
void word_lucidwrite() { write_text(false, light_search); }
void word_deepwrite() { write_text(false, dark_search); }

}  // namespace korva
