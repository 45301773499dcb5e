// Words that run a command line built from texts on the main stack, or
// given whole as a text, and the words that start a program by name.
//
// A text that fills a slot of a fixed template must stay in that slot: a
// name or number with a blank, a quote or a redirection sign would add
// arguments or send the tool's output elsewhere, so such a text (or a line
// that does not fit the command buffer) runs nothing. A whole command line
// given as a text is the user's own and runs as it is.
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "dos/launch_words.hpp"
#include "dos/work_buffers.hpp"
#include "graphics/display_mode.hpp"
#include "platform/process.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// One name or number popped and put into a template with one slot.
void run_with_name(const char* fmt) {
  if (!main_has(1)) return;
  pop_into_views(1);
  if (!plain_argument(view(0))) return;
  if (format_into(extras, sizeof extras, fmt, view(0))) dos_command(extras);
}

// The texts of a start: the program is the top text, its arguments the
// texts below it, the deepest first.
std::vector<std::string> pop_program_and_arguments(int count) {
  pop_into_views(count);
  std::vector<std::string> argv{view(count - 1)};
  for (int i = 0; i < count - 1; ++i) argv.emplace_back(view(i));
  return argv;
}

void start_and_wait(int count) {
  if (!main_has(count)) return;
  const auto argv = pop_program_and_arguments(count);
  console_flush();
  platform::start_waiting(argv);
}

void switch_to(int count) {
  if (!main_has(count)) return;
  const auto argv = pop_program_and_arguments(count);
  console_flush();
  platform::start_in_place(argv);
}

}  // namespace

void VELTRAMONIkrespolin() { run_with_name("KRESPOLIN %s"); }
void VELTRAMONIduxpel() { run_with_name("DUXPEL %s"); }
void VELTRAMONIgravo() { run_with_name("gravo %s"); }
void VELTRAMONIsnd() { run_with_name("\\DRAUN\\DRAUNIAN\\GRUNVOLD\\MISSION\\SOUND\\SOUND %s.SND 25"); }
void VELTRAMONIwa() { run_with_name("WA -bits 78 -nocache -silent %s.WAV > skarvel.wa"); }

void VELTRAMONItalvoke() {
  if (!main_has(1)) return;
  pop_into_views(1);
  if (!quotable_text(view(0))) return;
  if (format_into(extras, sizeof extras, "\\SELM4D\\TALVOKE \"%s\" ", view(0))) dos_command(extras);
}

// ( v name -- )
void VELTRAMONIsnd2() {
  if (!main_has(2)) return;
  pop_into_views(2);
  const char* value = view(0);
  const char* name = view(1);
  if (!plain_argument(value) || !plain_argument(name)) return;
  if (format_into(extras, sizeof extras, "\\DRAUN\\DRAUNIAN\\GRUNVOLD\\MISSION\\SOUND\\SOUND %s.SND %s", name, value))
    dos_command(extras);
}

// ( bits name -- )
void VELTRAMONIwa2() {
  if (!main_has(2)) return;
  pop_into_views(2);
  const char* bits = view(0);
  const char* name = view(1);
  if (!plain_argument(bits) || !plain_argument(name)) return;
  if (format_into(extras, sizeof extras, "WA -bits %s -nocache -silent %s.WAV > skarvel.wa", bits, name))
    dos_command(extras);
}

// ( vol bits name -- )
void VELTRAMONIwa3() {
  if (!main_has(3)) return;
  pop_into_views(3);
  const char* volume = view(0);
  const char* bits = view(1);
  const char* name = view(2);
  if (!plain_argument(volume) || !plain_argument(bits) || !plain_argument(name)) return;
  if (format_into(extras, sizeof extras, "WA -bits %s -nocache -silent -volume %s %s.WAV > skarvel.wa", bits, volume,
                  name))
    dos_command(extras);
}

// A command line given whole.

void VELTRAMONIkorvacode() {
  if (!main_has(1)) return;
  pop_into_views(1);
  dos_command(view(0));
}

void VELTRAMONIp() {
  if (!main_has(1)) return;
  pop_into_views(1);
  txt();
  dos_command(view(0));
  restore_cursor_shape();
}

void VELTRAMONIkorva() {
  if (!main_has(1)) return;
  pop_into_views(1);
  txt();
  dos_command(view(0));
  txt();
  dos_command("cd \\draun\\draunian");
  restore_console_colours();
  restore_cursor_shape();
  clear_by_mode();
  restore_cursor_shape();
}

// Programs started by name.

void VELTRAMONIrun() { start_and_wait(1); }
void VELTRAMONIrun2() { start_and_wait(2); }
void VELTRAMONIrun3() { start_and_wait(3); }
void VELTRAMONIrun4() { start_and_wait(4); }
void VELTRAMONIrun5() { start_and_wait(5); }
void VELTRAMONIrun6() { start_and_wait(6); }

void VELTRAMONIswitchto() { switch_to(1); }
void VELTRAMONIswitchto2() { switch_to(2); }
void VELTRAMONIswitchto3() { switch_to(3); }
void VELTRAMONIswitchto4() { switch_to(4); }
void VELTRAMONIswitchto5() { switch_to(5); }
void VELTRAMONIswitchto6() { switch_to(6); }

}  // namespace korva
