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

void end_run_with_goodbye() {
  text_mode();
  dos_command("cd \\draun\\draunian");
  print_line(" ");
  print_line(" ");
  print_line("SEE YOU SOON!");
  print_line(" ");
  // The end_into flags are left as they are, so a choice made earlier still steers end_of_run.
  keep_running = 0;
  // Flushed before the sleep, so that the farewell is not held back during the 1.333 seconds.
  console_flush();
  if (!platform::waits_skipped()) usleep(1333 * 1000);
}

void word_bye() { end_run_with_goodbye(); }

void word_xo() {
  keep_running = 0;
  // Takes back an earlier request for the menu, which end_of_run could otherwise still carry out.
  end_into_menu = 0;
}

void word_u() {
  keep_running = 0;
  end_into_menu = -1;
}
void word_menu() { word_u(); }

void word_b() {
  keep_running = 0;
  end_into_batch = -1;
}

// end_of_run tests this flag before the menu and batch ones, so a restart wins even when those are
// set too.
void word_r() {
  end_into_restart = -1;
  keep_running = 0;
}
void word_w() { word_r(); }

void word_varno234() {
  clear_by_mode();
  console_puts("\n\n\n\n\n       F U L L    R E S T A R T    L A N G U A G E ");
  console_puts("\n\n\n\n\n       Suitable only after TEXTUAL programs have run.");
  dos_command("WA -bits 182 -silent -volume 1 OKAY.WAV > skarvel.wav");
  restart_in_place();
}

void word_recompile() {
  text_mode();
  dos_command("x");
  word_varno234();
}

void word_chichi() { abort_run(); }

}  // namespace korva
