// Words that start a load and set its echo and pacing.
#include <cstring>

#include "core/loader.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

// The top text names the program text to load. The whole text (up to 255
// characters) becomes the name.
void word_in() {
  if (!main_has(1)) return;
  const std::uint8_t* name = main_item(1);
  std::memcpy(next_load_name, name, name[0] + 1u);
  next_load_name[name[0] + 1] = 0;
  pop_free();
  start_load();
}

void word_compilefast() { loader_fast = -1; }

namespace {
void paced(std::int32_t ms) {
  loader_fast = 0;
  loader_pause_ms = ms;
}
}  // namespace

void word_compilepaused() { paced(200); }
void word_compilepausedalittle() { paced(10); }
void word_compilepausedatinybit() { paced(1); }

// Echo on: green text on a cleared screen; the colour of the run is kept.
void word_visiblecompilation() {
  console_textcolor(2);
  clear_by_mode();
  loader_echo = -1;
}

void word_invisiblecompilation() {
  if (loader_echo != 0) {
    console_textcolor(text_colour);
    clear_by_mode();
  }
  loader_echo = 0;
  loader_pause_ms = 30;
}

}  // namespace korva
