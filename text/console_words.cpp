// The console words: fixed messages, blanks and newlines, cursor placement,
// colours, cursor shape, line insert and delete, scrolling and the code table.
#include <time.h>

#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"
#include "platform/waits.hpp"

namespace korva {

namespace {

void greet() { console_puts("HI. THE KORVA PROGRAMMING LANGUAGE = ALWAYS THE BEST!!\n"); }

// Prints the top text with `print`, then pops and frees it.
template <typename Print>
void print_top(Print print) {
  if (!main_has(1)) return;
  // Printing comes before the pop because the pop frees the text that `print` reads.
  print(main_item(1));
  pop_free();
}

void wait_ms(std::int32_t ms) {
  if (ms <= 0 || platform::waits_skipped()) return;  // a count of 0 or below waits not at all
  // Output still buffered is shown before the wait, not after it.
  console_flush();
  // Split into seconds and nanoseconds: 1500 ms becomes 1 s and 500,000,000 ns.
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // A signal can cut the sleep short; nanosleep then leaves the remaining time in `t`, and the
  // loop sleeps for just that.
  while (nanosleep(&t, &t) != 0) {
  }
}

// Changes the stored glyph of the current mode only; cursor_glyph takes it up at the next
// update_cursor_glyph.
void cursor_glyph_of_mode(std::uint8_t glyph) {
  if (graphics_on)
    graphics_cursor_glyph = glyph;
  else
    text_cursor_glyph = glyph;
}

}  // namespace

void word_hi() { greet(); }
void word_hello() { greet(); }
void word_what() { greet(); }
void word_what_apostrophe_s() { greet(); }

void word_thanks() { console_puts("\nYOU'RE WELCOME.\n"); }

void word_stars() { console_puts("************************************************************\n"); }

void word_crln() { print_newline(); }

void word_crlns() {
  if (!main_has(1)) return;
  // A huge count stops once the run is being ended, like every running word.
  for (std::int32_t n = pop_int(); n > 0 && keep_running != 0; --n) console_putchar('\n');
}

void word_space() { console_putchar(' '); }

void word_spaces() {
  if (!main_has(1)) return;
  std::int32_t n = pop_int();
  if (n <= 0) return;
  // Larger counts are cut to kTextCap, which keeps the fill inside `blanks`.
  if (n > kTextCap) n = kTextCap;
  char blanks[kTextCap + 1];
  std::memset(blanks, ' ', static_cast<std::size_t>(n));
  console_write(blanks, static_cast<std::size_t>(n));
}

void word_pops() {
  print_top([](const std::uint8_t* t) {
    print_text(t);
    console_putchar(' ');
  });
}
void word_leftparen_sp() { word_pops(); }

void word_spop() {
  print_top([](const std::uint8_t* t) { print_indented_line(t); });
}
void word_spops() {
  print_top([](const std::uint8_t* t) { print_indented(t); });
}

// Takes the text from below and the repeat count from the top of the stack; a count of 0 or less
// still pops both but prints nothing.
void word_several_leftparen() {
  if (!main_has(2)) return;
  std::uint8_t repeated_text[256];
  const std::uint8_t* t = main_item(2);
  // Copied with its length byte, since pop_free releases the original before the printing starts.
  std::memcpy(repeated_text, t, static_cast<std::size_t>(t[0]) + 1);
  const std::int32_t n = pop_int();
  pop_free();
  // Leaves early so that a huge count does not loop without output.
  if (printed_length(repeated_text) == 0) return;  // nothing to print, however often
  for (std::int32_t i = 0; i < n && keep_running != 0; ++i) print_text(repeated_text);
}

void word_gotoxy() {
  if (!main_has(2)) return;
  // The row is on top, so it is popped first: 3 below 7 means column 3, row 7.
  const std::int32_t row = pop_int();
  const std::int32_t column = pop_int();
  move_cursor(column, row);
}

void word_textcolor() {
  if (main_has(1)) console_textcolor(pop_int());
}
void word_textcolorbg() {
  if (main_has(1)) console_textbackground(pop_int());
}
void word_boldtext() { console_highvideo(); }
void word_instextline() { console_insline(); }
void word_removetextline() { console_delline(); }
void word_scrolltext() { console_scrolltext(); }

void word_funcursor() {
  solid_cursor = 0;
  cursor_glyph_of_mode(178);
  console_cursor_shape(false);
}

void word_solidcursor() {
  solid_cursor = -1;
  // The glyph is a full block in graphics mode and a space in text mode, where the cursor shape
  // set below does the showing.
  cursor_glyph_of_mode(graphics_on ? 219 : 32);
  console_cursor_shape(true);
}

void word_l() {
  word_solidcursor();
  text_colour = 2;
  background_colour = 0;
  console_textcolor(2);
  console_textbackground(0);
  // Clearing comes last, after the colours are set, and also makes the glyph chosen by
  // word_solidcursor the current one.
  clear_by_mode();
}

void word_goodpause() {
  if (main_has(1)) wait_ms(pop_int());
}

void word_pcascii() { print_code_table(); }

void word_activesc() {}
void word_latentsc() {}

}  // namespace korva
