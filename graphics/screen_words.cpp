// The words that enter and leave graphics mode, the test words and the
// small screen words.
#include <cstdint>

#include "core/abort.hpp"
#include "core/word_routines.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/screen.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

// Shows the test lines, reads two lines (the first is shown back, the
// second is dropped) and goes back to text mode.
void test_session(const char* const* lines) {
  // The list must end with a null pointer, which stops this loop.
  for (; *lines; ++lines) print_line(*lines);
  // Zeroed, and one byte longer than the limit passed to read_typed_line, because it is printed
  // below as a C string.
  std::uint8_t line[256] = {0};
  read_typed_line(line, 255);
  print_line("\nThanks. ");
  console_printf("Typed text is:\n%s\n", reinterpret_cast<const char*>(line));
  // Waiting for a second line keeps the echoed text on the screen until the user is done;
  // text_mode follows only then.
  read_typed_line(line, 255);
  text_mode();
}

// The colour stays in text_colour for later use. It is applied with the current background before
// the clear, so the clear already runs with both.
void console_colour_and_clear(std::int32_t colour) {
  text_colour = colour;
  console_textcolor(text_colour);
  console_textbackground(background_colour);
  clear_by_mode();
}

}  // namespace

void word_graph() { enter_graphics_with_pointer(); }
void word_fgraph() { enter_graphics_with_pointer(); }
void word_torl() { enter_graphics_with_pointer(); }

// The flag becomes -1 even when no mode could be set, so a repeated call does not try again while
// it stays there.
void word_affirmgraph() {
  if (graphics_on == 0) enter_graphics_mode();
}

// Goes by the flag and not by the screen, so text_mode also runs after a failed mode set.
void word_affirmtxt() {
  if (graphics_on != 0) text_mode();
}

// A failure ends in abort_run, whereas the words that enter with the pointer ignore the result and
// go on.
void word_txt2() {
  if (!enter_test_mode()) abort_run();
}

void word_txt2test() {
  if (!enter_test_mode()) abort_run();
  static constexpr const char* kLines[] = {"TXT2TEST  This is", "a test of TXT2 mode. ", "Game players like this!",
                                           "TXT mode allows ",  "is a safe base ",       "to work from. ",
                                           nullptr};
  test_session(kLines);
}

void word_graphtest() {
  enter_graphics_with_pointer();
  static constexpr const char* kLines[] = {"GRAPHTEST   This is",  "a test of GRAPH mode. ", "Afterwards, back to TXT.",
                                           "The TXT mode allows ", "a variety of actions ",  "and is a safe base ",
                                           "to work from. ",       nullptr};
  test_session(kLines);
}

// Stays in graphics mode at the end, unlike word_graphtest, which test_session takes back to text
// mode.
void word_opendoors() {
  enter_graphics_with_pointer();
  print_line("THE DOORS ARE OPEN: THE SCREEN IS NOW 1024 X 768 IN 256 COLOURS.");
  print_line("DRAW ON IT, AND TYPE TXT TO GO BACK TO THE TEXT SCREEN.");
  print_newline();
  print_newline();
}

void word_lighter() { console_colour_and_clear(11); }
void word_darker() { console_colour_and_clear(2); }
void word_cls() { clear_by_mode(); }
void word_sc() {}

}  // namespace korva
