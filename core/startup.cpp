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
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// Runs as a signal handler, so it formats by hand and writes with write(2).
void sig_catcher(int signal_number) {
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
  if (const char* s = std::getenv("KORVA_SEED"); s && *s) return std::strtol(s, nullptr, 10);
  return static_cast<long>(std::time(nullptr));
}


// A program name of only blanks, or "y4" with blanks around it, loads nothing.
bool is_y4(const std::uint8_t* t) {
  std::uint8_t y4[4];
  inittext(y4, "y4");
  return except_blanks_equals(t, y4) != 0;
}

void end_of_run() {
  if (landscape_on) txt_force();
  closing_command("sing 3333 0");
  if (r_called != 0) {
    start_in_place("olm.bat");
  } else if (wantstogotou != 0) {
    closing_command("u");
  } else if (wantstogotob != 0) {
    closing_command("b");
  }
}

}  // namespace

void block_interrupt_signal() {
  struct sigaction action {};
  action.sa_handler = sig_catcher;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigset_t only_interrupt;
  sigemptyset(&only_interrupt);
  sigaddset(&only_interrupt, SIGINT);
  sigprocmask(SIG_SETMASK, &only_interrupt, nullptr);
}

void initvars() {
  allocate_run_state();
  allocate_compiler_tables();
  make_executor_cells();
  present_funcdefinition = 0;
  unname_all_definitions();
  morenow = 0;
  richstkptr = 0;
  varstkptr = 0;
  simplestkptr = 0;
  tesnistkptr = 0;
  returnstackptr = 1;
  compilemode = 0;
  nextword_highproc = naturiststrand;
  compiledoc_active = 0;
  compiledoclinenr = -1;
}

int run_environment(int argc, char** argv) {
  const long seed = random_seed();
  srand48(seed);

  if (isatty(STDIN_FILENO) && xkbhit()) {
    const std::uint8_t k = xgetch();
    if (k == 'q' || k == 'Q') return 0;
  }
  txt_force();
  block_interrupt_signal();
  a_long_remark = 0;
  a_long_remark_with_file_saving = 0;
  a_remark = 0;
  std::srand(static_cast<unsigned>(seed));
  console_flush();
  // A new drive C: gets the graphics datafile beside the starter files.
  if (platform::settings().drive_made) write_graphics_datafile(platform::korva_root() / "draun" / "draunian");
  dos_command("cd \\draun\\draunian");
  console_textcolor(BLONDESSUCCESS);
  console_textbackground(TEXTBACKGROUND);
  viscomp = 0;
  compfast = -1;
  comppausedalittle = 30;

  solidcursorflag = 0;
  if (landscape_on)
    landscapecursorchar = 178;
  else
    textscapecursorchar = 178;
  console_cursor_shape(false);
  xclrscr();

  // The first argument is cut at 250 characters, as every built text is.
  std::uint8_t enter18[258] = {0};
  if (argc > 1) {
    inittext(enter18, argv[1]);
    if (enter18[0] > kTextCap) enter18[0] = kTextCap;
  }
  if (argc == 2 && is_y4(enter18)) enter18[0] = 0;

  initvars();
  initialize_hyperc();

  if (enter18[0] == 1 && enter18[1] == '_') enter18[0] = 0;

  telln("KORVA QV2 WOX3 WILL NORMALLY START WITH   :WOX3 IN");
  telln("ALTHOUGH THIS IS USUALLY STARTED BY THE COMMAND  Z3");

  reset_loader_characters();
  minichichi();

  if (check_if_spaces(enter18) == 0) {
    copyover(enter18, cname);
    compiledoc_start();
  }

  outer_loop();
  end_of_run();
  console_flush();
  return 0;
}

}  // namespace korva
