/*
 * Carries one run from process start to exit status. Signals, seeds and the screen are set up
 * first, then the language's tables and built-in words, and only then is a program named by the
 * first argument opened for loading. The outer loop does the interpreting; when it returns, the
 * end_into flags left by the run decide which closing step follows. The allocation step is
 * separate from the rest, so that a session can be started without the screen set-up or the outer
 * loop.
 */
#include "core/startup.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/state.hpp"
#include "core/word_table.hpp"
#include "dos/dos_commands.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/graphics_datafile.hpp"
#include "platform/settings.hpp"
#include "platform/signals_held.hpp"
#include "text/command_hooks.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// Runs as a signal handler, so it formats by hand and writes with write(2).
void on_interrupt_signal(int signal_number) {
  // The buffer cannot overflow: 19 characters of text, at most 11 digits and the line end make 32
  // of its 48 bytes. Digits come out lowest first and are copied back in reverse, so 15 is stored
  // as 5, 1 and written as 15.
  char text[48] = "\r\nBACKGROUND ISSUE ";
  std::size_t n = std::strlen(text);
  char digits[12];
  int d = 0;
  unsigned v = signal_number < 0 ? 0u : static_cast<unsigned>(signal_number);
  do {
    digits[d++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && d < 11);
  while (d > 0) text[n++] = digits[--d];
  text[n++] = '\r';
  text[n++] = '\n';
  ssize_t written = write(STDOUT_FILENO, text, n);
  (void)written;
}

// Both random generators take the clock, or KORVA_SEED when it is set.
long random_seed() {
  // A fixed seed makes both generators repeat their sequences; text that does not start with a
  // number counts as 0, and an empty setting falls back to the clock.
  if (const char* s = std::getenv("KORVA_SEED"); s && *s) return std::strtol(s, nullptr, 10);
  return static_cast<long>(std::time(nullptr));
}


// A program name of only blanks, or "y4" with blanks around it, loads nothing.
bool is_skip_mark(const std::uint8_t* t) {
  std::uint8_t skip_mark[4];
  set_text(skip_mark, "y4");
  return equal_except_blanks(t, skip_mark) != 0;
}

void end_of_run() {
  if (graphics_on) force_text_mode();
  closing_command("sing 3333 0");
  // At most one of the three follows, in the order restart, menu, batch.
  if (end_into_restart != 0) {
    start_in_place("olm.bat");
  } else if (end_into_menu != 0) {
    closing_command("u");
  } else if (end_into_batch != 0) {
    closing_command("b");
  }
}

}  // namespace

void block_interrupt_signal() {
  struct sigaction action {};
  action.sa_handler = on_interrupt_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigset_t only_interrupt;
  sigemptyset(&only_interrupt);
  sigaddset(&only_interrupt, SIGINT);
  // SIG_SETMASK replaces the whole mask: SIGINT becomes blocked and any other signal blocked
  // before is let through again. The handler runs only if SIGINT is unblocked later.
  sigprocmask(SIG_SETMASK, &only_interrupt, nullptr);
}

// Stacks are emptied through their depths alone; old cell contents stay. The return stack counts
// from 1, not 0, matching its initial value and session_reset.
void allocate_start_up_state() {
  allocate_run_state();
  allocate_compiler_tables();
  make_executor_cells();
  newest_definition = 0;
  unname_all_definitions();
  main_depth = 0;
  rich_depth = 0;
  var_depth = 0;
  simple_depth = 0;
  mode_code_depth = 0;
  return_depth = 1;
  compile_mode = 0;
  next_word_hook = no_word_hook;
  load_active = 0;
  load_line_number = -1;
}

int run_environment(int argc, char** argv) {
  platform::ignore_pipe_and_size_signals();
  fill_command_hooks();
  const long seed = random_seed();
  srand48(seed);

  // A q typed ahead leaves before anything is allocated or the screen is touched. The terminal
  // test comes first, so piped input is not consumed here.
  if (keyboard_is_terminal() && key_pressed()) {
    const std::uint8_t k = wait_key();
    if (k == 'q' || k == 'Q') return 0;
  }
  force_text_mode();
  block_interrupt_signal();
  in_long_remark = 0;
  in_saved_long_remark = 0;
  in_remark = 0;
  std::srand(static_cast<unsigned>(seed));
  console_flush();
  // A new drive C: gets the graphics datafile beside the starter files.
  if (platform::settings().drive_made) write_graphics_datafile(platform::korva_root() / "draun" / "draunian");
  dos_command("cd \\draun\\draunian");
  console_textcolor(text_colour);
  console_textbackground(background_colour);
  loader_echo = 0;
  loader_fast = -1;
  loader_pause_ms = 30;

  solid_cursor = 0;
  if (graphics_on)
    graphics_cursor_glyph = 178;
  else
    text_cursor_glyph = 178;
  console_cursor_shape(false);
  clear_by_mode();

  // The first argument is cut at 250 characters, as every built text is.
  std::uint8_t first_argument[kTextHolder] = {0};
  if (argc > 1) {
    set_text(first_argument, argv[1]);
    if (first_argument[0] > kTextCap) first_argument[0] = kTextCap;
  }
  if (argc == 2 && is_skip_mark(first_argument)) first_argument[0] = 0;

  allocate_start_up_state();
  // Must precede start_load, which looks up the newest autostart among the definitions to tell
  // later whether the load made a new one.
  register_builtin_words();

  // A lone underscore also means no program; "_a" has count 2 and stays a name.
  if (first_argument[0] == 1 && first_argument[1] == '_') first_argument[0] = 0;

  print_line("KORVA QV2 WOX3 WILL NORMALLY START WITH   :WOX3 IN");
  print_line("ALTHOUGH THIS IS USUALLY STARTED BY THE COMMAND  Z3");

  reset_loader_characters();
  light_reset();

  if (all_blanks(first_argument) == 0) {
    // start_load takes its name from next_load_name. If the file cannot be opened it reports that
    // and returns, and the outer loop still runs.
    copy_text(first_argument, next_load_name);
    start_load();
  }

  outer_loop();
  end_of_run();
  console_flush();
  return 0;
}

}  // namespace korva
