// The launch pad: restore words that bring the console and the current
// folder back to a known state, and the words that run the user's fixed
// tools and DOS commands.
#include "dos/launch_words.hpp"

#include <chrono>
#include <thread>

#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "platform/waits.hpp"

namespace korva {

void restore_console_colours() {
  console_textcolor(text_colour);
  console_textbackground(background_colour);
}

void restore_cursor_shape() { console_cursor_shape(solid_cursor != 0); }

void put_line(const char* s) {
  console_puts(s);
  console_putchar('\n');
}

void pause_ms(int ms) {
  console_flush();
  if (!platform::waits_skipped()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

void cd_home() { dos_command("cd \\draun\\draunian"); }

// Text mode, one command line, and a clear by mode afterwards.
void tool_then_clear(const char* line) {
  text_mode();
  dos_command(line);
  clear_by_mode();
}

// Full-screen programs that leave the screen in a state of their own.
void forced_tool(const char* line) {
  force_text_mode();
  dos_command(line);
  force_text_mode();
  clear_by_mode();
}

}  // namespace

// Restore routines.

void word_fixf() {
  text_mode();
  cd_home();
  restore_console_colours();
  restore_cursor_shape();
  clear_by_mode();
}

void word_minifixf() {
  cd_home();
  clear_by_mode();
}

void word_stdfolder() { dos_command("CD \\DRAUN\\DRAUNIAN"); }
void word_bigvideorefresh() { word_stdfolder(); }

void word_selm4d() {
  restore_console_colours();
  clear_by_mode();
  cd_home();
  clear_by_mode();
  restore_console_colours();
  clear_by_mode();
}
void word_draun() { word_selm4d(); }
void word_draunian() { word_selm4d(); }

// Fixed command lines.

void word_dir() {
  text_mode();
  dos_command("vuh");
}

void word_ls() {
  if (graphics_on) text_mode();
  dos_command("zemb");
}

void word_time() {
  text_mode();
  dos_command("TIME");
}

void word_your() {
  text_mode();
  console_puts("\n\n\nTHE CONTENTS OF THE FOLDER VINTREKS:\n");
  console_putchar('\n');
  dos_command("QG \\VINTREKS\\*.*");
}

void word_skarvel() {
  text_mode();
  dos_command("skarvel");
}

void word_e() { tool_then_clear("e"); }
void word_kqsource() { tool_then_clear("\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\VARNO234"); }
void word_docs() { tool_then_clear("\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\kqdoc.txt"); }
void word_djgpp() { tool_then_clear("\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\djgpp.txt"); }
void word_tulep() { tool_then_clear("\\draun\\draunian\\tulep"); }
void word_sphinx() { tool_then_clear("\\draun\\draunian\\sphinx"); }

void word_hiew() {
  text_mode();
  dos_command("K39");
  word_fixf();
}

void word_cashflow() {
  text_mode();
  dos_command("k83");
  word_fixf();
}

void word_cash() {
  text_mode();
  dos_command("CD \\DRAUN\\DRAUNIAN\\GRUNVOLD");
  dos_command("WORD");
  word_fixf();
}

void word_qovt() {
  force_text_mode();
  dos_command("MORE \\QOVT.TXT");
}

void word_forth() { forced_tool("\\draun\\draunian\\qol"); }
void word_allegro() { forced_tool("\\draun\\draunian\\allegro"); }

void word_plosk() {
  text_mode();
  dos_command("plosk");
  force_text_mode();
}

// Waits for a key after a program's last words.

void word_eight() {
  console_puts("\n\n\n");
  wait_key();
  force_text_mode();
}

void word_mi() {
  console_puts("\n\n");
  wait_key();
  force_text_mode();
}

void word_paint() {
  text_mode();
  console_puts("\n\nPaint is a tough program with tons of its own messy ways...;\n");
  console_putchar('\n');
  pause_ms(777);
  console_puts("\nSo will try and start it but you gotta get back by VARNO234 again, ok?");
  pause_ms(777);
  pause_ms(777);
  start_in_place("\\pelanto2\\gfxpaint\\gfx2");
  force_text_mode();
}

}  // namespace korva
