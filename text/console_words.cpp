// The console words: fixed messages, blanks and newlines, cursor placement,
// colours, cursor shape, line insert and delete, scrolling and the code table.
#include <time.h>

#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"
#include "platform/waits.hpp"

namespace korva {

namespace {

void greet() { console_puts("HI. THE KORVA PROGRAMMING LANGUAGE = ALWAYS THE BEST!!\n"); }

// Prints the top text with `print`, then pops and frees it.
template <typename Print>
void print_top(Print print) {
  if (!main_has(1)) return;
  print(main_item(1));
  pop_free();
}

void wait_ms(std::int32_t ms) {
  if (ms <= 0 || platform::waits_skipped()) return;  // the DOS wait took the count unsigned; a negative one waits not at all
  console_flush();
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0) {
  }
}

void cursor_glyph_of_mode(std::uint8_t glyph) {
  if (landscape_on)
    landscapecursorchar = glyph;
  else
    textscapecursorchar = glyph;
}

}  // namespace

void VELTRAMONIhi() { greet(); }
void VELTRAMONIhello() { greet(); }
void VELTRAMONIwhat() { greet(); }
void VELTRAMONIwhat_signapostroph_s() { greet(); }

void VELTRAMONIthanks() { console_puts("\nYOU'RE WELCOME.\n"); }

void VELTRAMONIstars() {
  console_puts("************************************************************\n");
}

void VELTRAMONIcrln() { crln(); }

void VELTRAMONIcrlns() {
  if (!main_has(1)) return;
  // A huge count stops once the run is being ended, like every running word.
  for (std::int32_t n = pop_int(); n > 0 && keep_running != 0; --n) console_putchar('\n');
}

void VELTRAMONIspace() { console_putchar(' '); }

void VELTRAMONIspaces() {
  if (!main_has(1)) return;
  std::int32_t n = pop_int();
  if (n <= 0) return;
  if (n > 250) n = 250;
  char blanks[251];
  std::memset(blanks, ' ', static_cast<std::size_t>(n));
  console_write(blanks, static_cast<std::size_t>(n));
}

void VELTRAMONIpops() {
  print_top([](const std::uint8_t* t) {
    tell(t);
    console_putchar(' ');
  });
}
void VELTRAMONI_signleftparen_sp() { VELTRAMONIpops(); }

void VELTRAMONIspop() { print_top([](const std::uint8_t* t) { stelln(t); }); }
void VELTRAMONIspops() { print_top([](const std::uint8_t* t) { stells(t); }); }

void VELTRAMONIseveral_signleftparen() {
  if (!main_has(2)) return;
  std::uint8_t ntext7[256];
  const std::uint8_t* t = main_item(2);
  std::memcpy(ntext7, t, static_cast<std::size_t>(t[0]) + 1);
  const std::int32_t n = pop_int();
  pop_free();
  if (ntext7[0] == 0) return;  // nothing to print, however often
  for (std::int32_t i = 0; i < n && keep_running != 0; ++i) console_write(ntext7 + 1, ntext7[0]);
}

void VELTRAMONIgotoxy() {
  if (!main_has(2)) return;
  const std::int32_t row = pop_int();
  const std::int32_t column = pop_int();
  xgotoxy(column, row);
}

void VELTRAMONItextcolor() {
  if (main_has(1)) console_textcolor(pop_int());
}
void VELTRAMONItextcolorbg() {
  if (main_has(1)) console_textbackground(pop_int());
}
void VELTRAMONIboldtext() { console_highvideo(); }
void VELTRAMONIinstextline() { console_insline(); }
void VELTRAMONIremovetextline() { console_delline(); }
void VELTRAMONIscrolltext() { console_scrolltext(); }

void VELTRAMONIfuncursor() {
  solidcursorflag = 0;
  cursor_glyph_of_mode(178);
  console_cursor_shape(false);
}

void VELTRAMONIsolidcursor() {
  solidcursorflag = -1;
  cursor_glyph_of_mode(landscape_on ? 219 : 32);
  console_cursor_shape(true);
}

void VELTRAMONIl() {
  VELTRAMONIsolidcursor();
  BLONDESSUCCESS = 2;
  TEXTBACKGROUND = 0;
  console_textcolor(2);
  console_textbackground(0);
  xclrscr();
}

void VELTRAMONIgoodpause() {
  if (main_has(1)) wait_ms(pop_int());
}

void VELTRAMONIpcascii() { pcascii(); }

void VELTRAMONIactivesc() {}
void VELTRAMONIlatentsc() {}

}  // namespace korva
