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
  txt();
  dos_command(line);
  clear_by_mode();
}

// Full-screen programs that leave the screen in a state of their own.
void forced_tool(const char* line) {
  txt_force();
  dos_command(line);
  txt_force();
  clear_by_mode();
}

}  // namespace

// Restore routines.

void VELTRAMONIfixf() {
  txt();
  cd_home();
  restore_console_colours();
  restore_cursor_shape();
  clear_by_mode();
}

void VELTRAMONIminifixf() {
  cd_home();
  clear_by_mode();
}

void VELTRAMONIstdfolder() { dos_command("CD \\DRAUN\\DRAUNIAN"); }
void VELTRAMONIbigvideorefresh() { VELTRAMONIstdfolder(); }

void VELTRAMONIselm4d() {
  restore_console_colours();
  clear_by_mode();
  cd_home();
  clear_by_mode();
  restore_console_colours();
  clear_by_mode();
}
void VELTRAMONIdraun() { VELTRAMONIselm4d(); }
void VELTRAMONIdraunian() { VELTRAMONIselm4d(); }

// Fixed command lines.

void VELTRAMONIdir() {
  txt();
  dos_command("vuh");
}

void VELTRAMONIls() {
  if (landscape_on) txt();
  dos_command("zemb");
}

void VELTRAMONItime() {
  txt();
  dos_command("TIME");
}

void VELTRAMONIyour() {
  txt();
  console_puts("\n\n\nTHE CONTENTS OF THE FOLDER VINTREKS:\n");
  console_putchar('\n');
  dos_command("QG \\VINTREKS\\*.*");
}

void VELTRAMONIskarvel() {
  txt();
  dos_command("skarvel");
}

void VELTRAMONIe() { tool_then_clear("e"); }
void VELTRAMONIkqsource() { tool_then_clear("\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\VARNO234"); }
void VELTRAMONIdocs() { tool_then_clear("\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\kqdoc.txt"); }
void VELTRAMONIdjgpp() { tool_then_clear("\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\djgpp.txt"); }
void VELTRAMONItulep() { tool_then_clear("\\draun\\draunian\\tulep"); }
void VELTRAMONIsphinx() { tool_then_clear("\\draun\\draunian\\sphinx"); }

void VELTRAMONIhiew() {
  txt();
  dos_command("K39");
  VELTRAMONIfixf();
}

void VELTRAMONIcashflow() {
  txt();
  dos_command("k83");
  VELTRAMONIfixf();
}

void VELTRAMONIcash() {
  txt();
  dos_command("CD \\DRAUN\\DRAUNIAN\\GRUNVOLD");
  dos_command("WORD");
  VELTRAMONIfixf();
}

void VELTRAMONIqovt() {
  txt_force();
  dos_command("MORE \\QOVT.TXT");
}

void VELTRAMONIforth() { forced_tool("\\draun\\draunian\\qol"); }
void VELTRAMONIallegro() { forced_tool("\\draun\\draunian\\allegro"); }

void VELTRAMONIplosk() {
  txt();
  dos_command("plosk");
  txt_force();
}

// Waits for a key after a program's last words.

void VELTRAMONIeight() {
  console_puts("\n\n\n");
  wait_key();
  txt_force();
}

void VELTRAMONImi() {
  console_puts("\n\n");
  wait_key();
  txt_force();
}

void VELTRAMONIpaint() {
  txt();
  console_puts("\n\nPaint is a tough program with tons of its own messy ways...;\n");
  console_putchar('\n');
  pause_ms(777);
  console_puts("\nSo will try and start it but you gotta get back by VARNO234 again, ok?");
  pause_ms(777);
  pause_ms(777);
  start_in_place("\\pelanto2\\gfxpaint\\gfx2");
  txt_force();
}

}  // namespace korva
