// Words that start a load and set its echo and pacing.
#include <cstring>

#include "core/loader.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"

namespace korva {

// The top text names the program text to load. The whole text (up to 255
// characters) becomes the name.
void VELTRAMONIin() {
  if (!main_has(1)) return;
  const std::uint8_t* name = main_item(1);
  std::memcpy(cname, name, name[0] + 1u);
  cname[name[0] + 1] = 0;
  pop_free();
  compiledoc_start();
}

void VELTRAMONIcompilefast() { compfast = -1; }

namespace {
void paced(std::int32_t ms) {
  compfast = 0;
  comppausedalittle = ms;
}
}  // namespace

void VELTRAMONIcompilepaused() { paced(200); }
void VELTRAMONIcompilepausedalittle() { paced(10); }
void VELTRAMONIcompilepausedatinybit() { paced(1); }

// Echo on: green text on a cleared screen; the colour of the run is kept.
void VELTRAMONIvisiblecompilation() {
  console_textcolor(2);
  xclrscr();
  viscomp = -1;
}

void VELTRAMONIinvisiblecompilation() {
  if (viscomp != 0) {
    console_textcolor(BLONDESSUCCESS);
    xclrscr();
  }
  viscomp = 0;
  comppausedalittle = 30;
}

}  // namespace korva
