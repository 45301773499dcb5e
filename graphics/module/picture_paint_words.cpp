// Painting a picture buffer on the screen at full, half, third and quarter
// size. Empty cells (0) leave the screen as it is; where several cells fall
// on one pixel the last one painted wins. Without a screen nothing is drawn.
// The mouse pointer is kept off the painted square.
#include <allegro.h>

#include "core/word_routines.hpp"
#include "graphics/picture_buffer.hpp"
#include "graphics/screen.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

using picture::kSide;

// ( x y sector -- ): cell (r, c) goes to the 1-based place (x + c - 1,
// y + r - 1) at full size, else (x + c / k, y + r / k). The rows are walked
// from the last up, the columns from the first on, onto a sheet whose
// untouched pixels are the library's mask colour (0, as the empty cells);
// the sheet then goes on the screen in one masked copy.
void paint(int k) {
  if (!main_has(3)) return;
  const Addr sector = as_addr(pop_int());
  const std::int64_t y = pop_int();
  const std::int64_t x = pop_int();
  const std::uint8_t* cells = picture::cells_at(sector);
  BITMAP* s = screen_bitmap();
  if (!cells || !s) return;
  const int side = k == 1 ? kSide : kSide / k + 1;
  const std::int64_t left = x - 1, top = y - 1;
  if (left >= s->w || top >= s->h || left + side <= 0 || top + side <= 0) return;
  BitmapHandle sheet(create_bitmap_ex(8, side, side));
  if (!sheet) return;
  clear_to_color(sheet.get(), 0);
  auto place = [k](int n) { return k == 1 ? n - 1 : n / k; };
  for (int r = kSide; r >= 1; --r) {
    unsigned char* row = sheet->line[place(r)];
    for (int c = 1; c <= kSide; ++c)
      if (const std::uint8_t v = cells[picture::cell_offset(r, c)]; v != 0) row[place(c)] = v;
  }
  const PointerOffScreen off(ScreenArea::around({{left, top}}).with(left + side - 1, top + side - 1));
  masked_blit(sheet.get(), s, 0, 0, static_cast<int>(left), static_cast<int>(top), side, side);
}

}  // namespace

void word_paint_minus_qvp() { paint(1); }
void word_paint_minus_qvp_minus_compact() { paint(2); }
void word_paint_minus_qvp_minus_more_minus_compact() { paint(3); }
void word_paint_minus_qvp_minus_yet_minus_more_minus_compact() { paint(4); }

}  // namespace korva
