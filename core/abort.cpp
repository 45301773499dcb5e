#include "core/abort.hpp"

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/state.hpp"
#include "dos/sound.hpp"
#include "stacks/number_text.hpp"

#include <cstdio>
#include "text/console_output.hpp"

namespace korva {

namespace {

void pacing_defaults() {
  viscomp = 0;
  compfast = -1;
  comppausedalittle = 30;
}

void colours_defaults() {
  BLONDESSUCCESS = 2;
  TEXTBACKGROUND = 0;
  console_textcolor(BLONDESSUCCESS);
  console_textbackground(TEXTBACKGROUND);
}

void clear_line_state() {
  textline[0] = 0;
  nextword[0] = 0;
  nextwordcf[0] = 0;
}

// Only an entry still without code is open: when the abort comes while a
// defining word waits for its name, no entry was made and the newest one is
// a finished definition that stays.
void drop_open_definition() {
  compilemode = 0;
  if (present_funcdefinition > 0 && functions[static_cast<std::size_t>(present_funcdefinition)] == 0)
    forget_newest_definition();
}

void print_with_prefix(const char* prefix, const std::uint8_t* line) {
  std::uint8_t s1[300];
  std::size_t n = 0;
  for (; prefix[n]; ++n) s1[1 + n] = static_cast<std::uint8_t>(prefix[n]);
  for (int i = 1; i <= line[0] && n < 290; ++i) s1[1 + n++] = line[i];
  s1[0] = static_cast<std::uint8_t>(n > 255 ? 255 : n);
  telln(s1);
}

void load_report() {
  telln(" ");
  telln(" ");
  telln("         CREATIVE PROGRAM CONSTRUCTION REQUIRES CORRECTING! ");
  print_with_prefix("    ", justcompileddocline3);
  print_with_prefix("    ", justcompileddocline2);
  print_with_prefix(">>> ", actualcompileddocline);
  char line[96];
  std::snprintf(line, sizeof line, "         AS A PROGRAMMER, PLEASE ATTEND TO CIRKA LINE %d IN ", compiledoclinenr);
  telln(line);
  std::uint8_t name[260];
  name[0] = 0;
  for (int i = 1; i <= compiledocname[0] && i < 255; ++i) name[++name[0]] = compiledocname[i];
  name[++name[0]] = ' ';
  telln(name);
  telln("     OF COURSE, IT MIGHT REFLECT SOMETHING EARLIER IN THE PROGRAM..");
  telln("     HOPE YOU GET YOUR GREAT PROGRAM TO WORK WONDERFULLY! ");
  telln("     STILL, THERE MAY BE WELL-COMPILED FUNCTIONS FROM TEXT.");
  telln("     SO THE FOLLOWING STANDARD MESSAGE MIGHT STILL APPLY:");
}

// Depths to empty, the simple stack refilled with 1, no hook.
void empty_stacks() {
  nextword_highproc = naturiststrand;
  while (morenow > 0) pop_free();
  varstkptr = 0;
  richstkptr = 0;
  returnstackptr = 1;
  simplestkptr = 0;
  for (std::size_t i = 0; i < 10000; ++i) simplestk[i] = 1;
}

}  // namespace

void chichi() {
  pacing_defaults();
  colours_defaults();
  clear_line_state();
  a_long_remark = 0;
  a_remark = 0;
  prev_autostartnr = -1;
  speaker_off();
  reset_loader_characters();
  if (compiledoc_active != 0) {
    load_report();
    compiledoclinenr = -1;
    actualcompileddocline[0] = 0;
    justcompileddocline2[0] = 0;
    justcompileddocline3[0] = 0;
    compiledocname[0] = 0;
    compiledoc_complete();
    if (compilemode != 0) drop_open_definition();
  } else if (compilemode != 0) {
    telln("  EXITED DEFINE FUNC.  ");
    telln("  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH ");
    drop_open_definition();
  }
  empty_stacks();
  performingaddress = 0;
}

void minichichi() {
  colours_defaults();
  console_cursor_shape(solidcursorflag != 0);
  textline[0] = 0;
  pacing_defaults();
  nextword[0] = 0;
  nextwordcf[0] = 0;
  prev_autostartnr = -1;
  reset_loader_characters();
  speaker_off();
  empty_stacks();
}

}  // namespace korva
