// The words that end or restart the run, and the abort as a word.
#include <unistd.h>

#include "core/abort.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "platform/waits.hpp"

namespace korva {

void finisher() {
  txt();
  dos_command("cd \\draun\\draunian");
  telln(" ");
  telln(" ");
  telln("SEE YOU SOON!");
  telln(" ");
  domorenow = 0;
  console_flush();
  if (!platform::waits_skipped()) usleep(1333 * 1000);
}

void VELTRAMONIbye() { finisher(); }

void VELTRAMONIxo() {
  domorenow = 0;
  wantstogotou = 0;
}

void VELTRAMONIu() {
  domorenow = 0;
  wantstogotou = -1;
}
void VELTRAMONImenu() { VELTRAMONIu(); }

void VELTRAMONIb() {
  domorenow = 0;
  wantstogotob = -1;
}

void VELTRAMONIr() {
  r_called = -1;
  domorenow = 0;
}
void VELTRAMONIw() { VELTRAMONIr(); }

void VELTRAMONIvarno234() {
  xclrscr();
  console_puts("\n\n\n\n\n       F U L L    R E S T A R T    L A N G U A G E ");
  console_puts("\n\n\n\n\n       Suitable only after TEXTUAL programs have run.");
  dos_command("WA -bits 182 -silent -volume 1 OKAY.WAV > skarvel.wav");
  restart_in_place();
}

void VELTRAMONIrecompile() {
  txt();
  dos_command("x");
  VELTRAMONIvarno234();
}

void VELTRAMONIchichi() { chichi(); }

}  // namespace korva
