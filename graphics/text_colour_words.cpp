// Colour search in the live palette and text drawn on the graphics screen.
#include <allegro.h>

#include <cstring>

#include "core/word_routines.hpp"
#include "graphics/drawing.hpp"
#include "graphics/palette_library.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// True when colour a exceeds colour b by more than 20 in some component.
bool is_lighter(int a, int b) {
  return red_of(a) > red_of(b) + 20 || green_of(a) > green_of(b) + 20 || blue_of(a) > blue_of(b) + 20;
}

// The darkest-by-margin entry up to the first one below 50 in every component.
int dark_search() {
  int best = 0;
  for (int i = 0; i <= 255; ++i) {
    if (is_lighter(best, i)) best = i;
    if (red_of(i) < 50 && green_of(i) < 50 && blue_of(i) < 50) break;
  }
  return best;
}

// The lightest-by-margin entry down to the first one above 170 in a component.
int light_search() {
  int best = 255;
  for (int i = 255; i >= 0; --i) {
    if (is_lighter(i, best)) best = i;
    if (red_of(i) > 170 || green_of(i) > 170 || blue_of(i) > 170) break;
  }
  return best;
}

// ( text x y [colour] -- ): the text as it stands, its top-left corner at
// pixel x, y counted from 0, in the library's font on background colour 0.
void write_text(bool colour_given, int (*search)()) {
  if (!main_has(colour_given ? 4 : 3)) return;
  const int given = colour_given ? pop_int() : 1;
  const std::int64_t y = pop_int(), x = pop_int();
  const int colour = search ? search() : given;
  char scratch[515] = {0};
  std::uint8_t text[258];
  pop_into_holder(text);
  std::memcpy(scratch, text + 1, text[0]);
  if (BITMAP* s = screen_bitmap()) textout_ex(s, font, scratch, drawing::near(x), drawing::near(y), colour, 0);
}

}  // namespace

void word_finddeep() { push_int(dark_search()); }
void word_findlucid() { push_int(light_search()); }

void word_writetext() { write_text(false, nullptr); }
void word_writetextcol() { write_text(true, nullptr); }
void word_lucidwrite() { write_text(false, light_search); }
void word_deepwrite() { write_text(false, dark_search); }

}  // namespace korva
