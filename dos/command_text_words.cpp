// Words that run a command line built from texts on the main stack, or
// given whole as a text, and the words that start a program by name.
//
// A text that fills a slot of a fixed template must stay in that slot: a
// name or number with a blank, a quote or a redirection sign would add
// arguments or send the tool's output elsewhere, so such a text (or a line
// that does not fit the command buffer) runs nothing. A whole command line
// given as a text is the user's own and runs as it is.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "dos/launch_words.hpp"
#include "dos/command_templates.hpp"
#include "graphics/display_mode.hpp"
#include "platform/process.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// The template filled with the texts, run when every text is one plain
// argument and the line fits.
void run_filled(std::string_view tmpl, std::initializer_list<std::string_view> texts) {
  for (const auto text : texts)
    if (!plain_argument(text)) return;
  if (const auto line = fill_template(tmpl, texts, kCommandLineRoom)) dos_command(*line);
}

// One name or number popped and put into a template with one slot.
void run_with_name(std::string_view tmpl) {
  if (!main_has(1)) return;
  pop_into_views(1);
  run_filled(tmpl, {view(0)});
}

// The texts of a start, whole: the program is the top text, its arguments
// the texts below it, the deepest first.
std::vector<std::string> pop_program_and_arguments(int count) {
  pop_into_views(count);
  std::vector<std::string> argv{std::string(view(count - 1))};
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

void word_krespolin() { run_with_name("KRESPOLIN %s"); }
void word_duxpel() { run_with_name("DUXPEL %s"); }
void word_gravo() { run_with_name("gravo %s"); }
void word_snd() { run_with_name("\\DRAUN\\DRAUNIAN\\GRUNVOLD\\MISSION\\SOUND\\SOUND %s.SND 25"); }
void word_wa() { run_with_name("WA -bits 78 -nocache -silent %s.WAV > skarvel.wa"); }

void word_talvoke() {
  if (!main_has(1)) return;
  pop_into_views(1);
  if (!quotable_text(view(0))) return;
  if (const auto line = fill_template("\\SELM4D\\TALVOKE \"%s\" ", {view(0)}, kCommandLineRoom)) dos_command(*line);
}

// ( v name -- )
void word_snd2() {
  if (!main_has(2)) return;
  pop_into_views(2);
  run_filled("\\DRAUN\\DRAUNIAN\\GRUNVOLD\\MISSION\\SOUND\\SOUND %s.SND %s", {view(1), view(0)});
}

// ( bits name -- )
void word_wa2() {
  if (!main_has(2)) return;
  pop_into_views(2);
  run_filled("WA -bits %s -nocache -silent %s.WAV > skarvel.wa", {view(0), view(1)});
}

// ( vol bits name -- )
void word_wa3() {
  if (!main_has(3)) return;
  pop_into_views(3);
  run_filled("WA -bits %s -nocache -silent -volume %s %s.WAV > skarvel.wa", {view(1), view(0), view(2)});
}

// A command line given whole.

void word_korvacode() {
  if (!main_has(1)) return;
  pop_into_views(1);
  dos_command(view(0));
}

void word_p() {
  if (!main_has(1)) return;
  pop_into_views(1);
  text_mode();
  dos_command(view(0));
  restore_cursor_shape();
}

void word_korva() {
  if (!main_has(1)) return;
  pop_into_views(1);
  text_mode();
  dos_command(view(0));
  text_mode();
  dos_command("cd \\draun\\draunian");
  restore_console_colours();
  restore_cursor_shape();
  clear_by_mode();
  restore_cursor_shape();
}

// Programs started by name.

void word_run() { start_and_wait(1); }
void word_run2() { start_and_wait(2); }
void word_run3() { start_and_wait(3); }
void word_run4() { start_and_wait(4); }
void word_run5() { start_and_wait(5); }
void word_run6() { start_and_wait(6); }

void word_switchto() { switch_to(1); }
void word_switchto2() { switch_to(2); }
void word_switchto3() { switch_to(3); }
void word_switchto4() { switch_to(4); }
void word_switchto5() { switch_to(5); }
void word_switchto6() { switch_to(6); }

}  // namespace korva
