/*
 * Returns the interpreter to an idle state through small helpers shared by two entry points.
 * abort_run restores pacing, colours and line texts, settles a running load or an open definition,
 * empties the stacks and zeroes instruction_pointer last. It returns normally, so a caller must
 * itself return after it. light_reset shares the pacing, colour and stack helpers but has no step
 * for loads, definitions or instruction_pointer.
 */
#include "core/abort.hpp"

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/state.hpp"
#include "dos/sound.hpp"

#include <cstdio>
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

void pacing_defaults() {
  loader_echo = 0;
  loader_fast = -1;
  loader_pause_ms = 30;
}

void colours_defaults() {
  text_colour = 2;
  background_colour = 0;
  console_textcolor(text_colour);
  console_textbackground(background_colour);
}

void clear_line_state() {
  text_line[0] = 0;
  next_word[0] = 0;
  next_word_lowered[0] = 0;
}

// Only an entry still without code is open: when the abort comes while a
// defining word waits for its name, no entry was made and the newest one is
// a finished definition that stays.
void drop_open_definition() {
  compile_mode = 0;
  if (newest_definition > 0 && definition_blocks[static_cast<std::size_t>(newest_definition)] == 0)
    forget_newest_definition();
}

// Joins prefix and line into one counted text, with characters from index 1 and the length in byte
// 0. A 4-character prefix with a 255-character line makes n 259, so the length is capped at 255
// and the last four characters are not shown.
void print_with_prefix(const char* prefix, const std::uint8_t* line) {
  std::uint8_t message[300];
  std::size_t n = 0;
  for (; prefix[n]; ++n) message[1 + n] = static_cast<std::uint8_t>(prefix[n]);
  for (int i = 1; i <= line[0] && n < 290; ++i) message[1 + n++] = line[i];
  message[0] = static_cast<std::uint8_t>(n > 255 ? 255 : n);
  print_line(message);
}

void load_report() {
  print_line(" ");
  print_line(" ");
  print_line("         CREATIVE PROGRAM CONSTRUCTION REQUIRES CORRECTING! ");
  print_with_prefix("    ", load_line_before_that);
  print_with_prefix("    ", load_line_before);
  print_with_prefix(">>> ", load_line);
  char line[96];
  std::snprintf(line, sizeof line, "         AS A PROGRAMMER, PLEASE ATTEND TO CIRKA LINE %d IN ", load_line_number);
  print_line(line);
  std::uint8_t name[260];
  name[0] = 0;
  // At most 254 characters are copied, so the space added behind them brings the length byte to
  // 255 at most and cannot wrap it.
  for (int i = 1; i <= load_name[0] && i < 255; ++i) name[++name[0]] = load_name[i];
  name[++name[0]] = ' ';
  print_line(name);
  print_line("     OF COURSE, IT MIGHT REFLECT SOMETHING EARLIER IN THE PROGRAM..");
  print_line("     HOPE YOU GET YOUR GREAT PROGRAM TO WORK WONDERFULLY! ");
  print_line("     STILL, THERE MAY BE WELL-COMPILED FUNCTIONS FROM TEXT.");
  print_line("     SO THE FOLLOWING STANDARD MESSAGE MIGHT STILL APPLY:");
}

// Depths to empty, the simple stack refilled with 1, no hook.
void empty_stacks() {
  // Without this, a take_definition_name still waiting would treat the next word after the abort
  // as a name.
  next_word_hook = no_word_hook;
  while (main_depth > 0) pop_free();
  var_depth = 0;
  rich_depth = 0;
  return_depth = 1;
  simple_depth = 0;
  for (std::size_t i = 0; i < 10000; ++i) simple_cells[i] = 1;
}

}  // namespace

void abort_run() {
  pacing_defaults();
  colours_defaults();
  clear_line_state();
  in_long_remark = 0;
  in_remark = 0;
  autostart_before_load = -1;
  speaker_off();
  reset_loader_characters();
  if (load_active != 0) {
    // Must come before the clearing below, because the report reads the load lines, number and
    // name.
    load_report();
    load_line_number = -1;
    load_line[0] = 0;
    load_line_before[0] = 0;
    load_line_before_that[0] = 0;
    load_name[0] = 0;
    end_load();
    if (compile_mode != 0) drop_open_definition();
  } else if (compile_mode != 0) {
    print_line("  EXITED DEFINE FUNC.  ");
    print_line("  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH ");
    drop_open_definition();
  }
  empty_stacks();
  // A loop that calls routines, such as read_stream_file, sees the abort by this zero.
  instruction_pointer = 0;
}

void light_reset() {
  colours_defaults();
  console_cursor_shape(solid_cursor != 0);
  text_line[0] = 0;
  pacing_defaults();
  next_word[0] = 0;
  next_word_lowered[0] = 0;
  autostart_before_load = -1;
  reset_loader_characters();
  speaker_off();
  empty_stacks();
}

}  // namespace korva
