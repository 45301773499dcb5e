/*
 * Turns counted texts, C strings and numbers into bytes that all reach the platform console
 * through console_write. Some of the line printers also advance a shared pacing counter, which at
 * long intervals flushes the output and sleeps. Cursor moves, colours and line edits go to the
 * platform screen instead. The current cursor glyph follows graphics_on and is chosen again at
 * each cursor move and clear.
 */
#include "text/console_output.hpp"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/display_mode.hpp"
#include "platform/console.hpp"
#include "platform/waits.hpp"

namespace korva {

// A working copy of one of the two glyphs below; a value written only here is lost at the next
// update_cursor_glyph.
std::uint8_t cursor_glyph = 178;
std::uint8_t graphics_cursor_glyph = 219;
std::uint8_t text_cursor_glyph = 178;
std::int32_t solid_cursor = 0;
std::int32_t text_colour = 2;
std::int32_t background_colour = 0;
std::int32_t pacing_count = 1;

void console_write(const void* bytes, std::size_t n) {
  platform::console_out(static_cast<const std::uint8_t*>(bytes), n);
}
void console_puts(const char* s) { console_write(s, std::strlen(s)); }
void console_putchar(std::uint8_t c) { console_write(&c, 1); }
void console_flush() { platform::console_sync(); }

void console_printf(const char* fmt, ...) {
  char small[512];
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  // The first vsnprintf uses up `ap`, so a second pass over the arguments needs its own copy.
  va_copy(again, ap);
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(again);
    return;
  }
  // `n` is the full length without the terminator, so 511 characters fit in `small` while 512 take
  // the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    console_write(small, static_cast<std::size_t>(n));
  } else {
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, again);
    console_write(big.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
}

void pacing_step() {
  // The limit is 88888 * 1000 = 88,888,000 steps. Counting starts at 1, so the step that finds
  // 88,888,001 pauses and starts the count again, even when the sleep itself is skipped.
  if (static_cast<std::int64_t>(kPacingPauseUs) * 1000 < pacing_count) {
    console_flush();
    if (!platform::waits_skipped()) usleep(kPacingPauseUs);
    pacing_count = 1;
  } else {
    ++pacing_count;
  }
}

std::size_t printed_length(const std::uint8_t* ct) {
  if (!ct) return 0;
  // The search stays within the counted length, so no terminator is needed: length 5 with a zero
  // as third character gives 2.
  const void* zero = std::memchr(ct + 1, 0, ct[0]);
  return zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - (ct + 1)) : ct[0];
}

namespace {

// Needs a non-null text; the callers test for null first.
void write_text(const std::uint8_t* ct) { console_write(ct + 1, printed_length(ct)); }

}  // namespace

void print_text(const std::uint8_t* ct) {
  if (ct) write_text(ct);
}
void print_line(const std::uint8_t* ct) {
  if (!ct) return;
  pacing_step();
  write_text(ct);
  console_putchar('\n');
}
void print_text(const char* s) {
  if (s) console_puts(s);
}
void print_line(const char* s) {
  if (!s) return;
  pacing_step();
  console_puts(s);
  console_putchar('\n');
}
void print_newline() {
  console_putchar('\n');
  pacing_step();
}
// Unlike print_line, this takes no pacing step.
void print_indented_line(const std::uint8_t* ct) {
  if (!ct) return;
  console_puts("          ");
  write_text(ct);
  console_putchar('\n');
}
void print_indented(const std::uint8_t* ct) {
  if (!ct) return;
  console_puts("          ");
  write_text(ct);
  console_putchar(' ');
}
void print_int(std::int32_t n) { console_printf("%d", n); }
void print_int_line(std::int32_t n) { console_printf("%d\n", n); }

void update_cursor_glyph() { cursor_glyph = graphics_on ? graphics_cursor_glyph : text_cursor_glyph; }

void move_cursor(std::int32_t column, std::int32_t row) {
  update_cursor_glyph();
  platform::screen().gotoxy(column, row);
}

void clear_by_mode() {
  if (!graphics_on) {
    cursor_glyph = text_cursor_glyph;
    console_clrscr();
    return;
  }
  cursor_glyph = graphics_cursor_glyph;
  // Without a hook nothing is cleared here, but the cursor still goes to the top left.
  if (graphics_hooks.clear_screen) graphics_hooks.clear_screen();
  // Chosen again so that the glyph matches graphics_on as the hook leaves it.
  update_cursor_glyph();
  platform::screen().gotoxy(1, 1);
}

void print_code_table() {
  console_puts("PC ASCII 8 BIT, SHOWS CORRECTLY IF YOU HAVE A TOWER PC US STANDARD\n");
  console_puts("SPACE: 32  ENTER: 13 and/or 10  BELL: 7  BACKSPACE: 8   \n");
  for (int c = 0; c < 256; ++c) {
    // Bell, backspace, line feed and carriage return would act on the console instead of showing a
    // glyph, and a space would be invisible; the heading names these five.
    if (c == 7 || c == 8 || c == 10 || c == 13 || c == 32) continue;
    console_printf(" %d&", c);
    console_putchar(static_cast<std::uint8_t>(c));  // the raw byte, 0 included
  }
  console_puts("\nDifferent w/wo GLIMTEK loaded and in GRAPH/TXT modes. \n");
}

void console_textcolor(std::int32_t c) { platform::screen().textcolor(c); }
void console_textbackground(std::int32_t c) { platform::screen().textbackground(c); }
void console_cursor_shape(bool solid) {
  platform::screen().set_cursor_type(solid ? platform::kSolidCursor : platform::kNormalCursor);
}
void console_highvideo() { platform::screen().highvideo(); }
void console_clrscr() { platform::screen().clrscr(); }
void console_insline() { platform::screen().insline(); }
void console_delline() { platform::screen().delline(); }
void console_scrolltext() { platform::screen().copy_rows_up(); }

}  // namespace korva
