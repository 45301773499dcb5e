/*
 * Takes one line at a time from the active load or the keyboard, cuts it into words, and runs,
 * pushes or compiles each according to `compile_mode`. A pending hook gets the word before either
 * mode sees it. Both modes share the counted buffers `next_word` and `next_word_lowered`, so the
 * cut and the lowering must come before any lookup. Built-ins are searched before definitions, and
 * both run through their code fields.
 */
#include "core/interpreter.hpp"

#include <cstring>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/literal_forms.hpp"
#include "core/loader.hpp"
#include "core/state.hpp"
#include "core/tokenizer.hpp"
#include "core/word_routines.hpp"
#include "core/word_table.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/graphics_mode.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

std::uint8_t typed_line[kTextHolder];

// The character after a leading sign or point need not be a digit: "-5" and "-x" both pass, while
// "-" alone and "-.5" do not.
bool number_shaped(const std::uint8_t* word) {
  const std::uint8_t c = word[1];
  if (word[0] == 0) return false;
  if (c >= '0' && c <= '9') return true;
  return word[0] >= 2 && (c == '-' || c == '+' || c == '.') && word[2] != '.';
}

namespace {

void run_builtin(std::int32_t i) { run_code_field(builtin_code_field(i)); }

void run_definition(std::int32_t k) {
  const Addr block = definition_blocks[static_cast<std::size_t>(k)];
  if (block == 0) return;  // named but not yet compiled
  // The code field lies 4 bytes into the block. `word_setwarpaddress` stores its address less 4,
  // so this sum also reaches a re-pointed field.
  run_code_field(block + 4);
}

void compile_word() {
  if (number_shaped(next_word)) {
    compile_number_literal(next_word);
  } else if (const std::int32_t i = find_builtin(next_word_lowered); i > 0) {
    if (builtin_compile_flags[static_cast<std::size_t>(i)])
      run_builtin(i);
    else
      compile_builtin_call(i);
  } else if (const std::int32_t k = find_definition(next_word_lowered); k > 0) {
    if (definition_compile_flags[static_cast<std::size_t>(k)])
      run_definition(k);
    else if (!compile_definition_call(k))
      refuse_to_compile(next_word);
  } else {
    // An unknown name is no error while compiling, unlike in `interpret_word`, which aborts on it.
    compile_stack_literal(newest_definition, next_word);
  }
  if (take_compile_overflow() && compile_mode != 0) {
    print_line("  DEFINITION TOO LONG FOR THE COMPILE BUFFER.  ");
    abort_run();
  }
}

void interpret_word() {
  const std::int32_t len = next_word[0];
  const std::uint8_t first = next_word[1];
  // Tested before all other forms, so "12," pushes the text "12" and a word's name with a comma is
  // pushed, not run.
  if (next_word[len] == ',') {
    push_text(next_word + 1, static_cast<std::size_t>(len - 1));
    comma_list_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(comma_list_count) + 1u);
    return;
  }
  switch (first) {
    case '}':
      if (len < 2 || next_word[len] != '}') return;
      // Both braces are dropped: "}abc}" has length 5 and pushes the 3 characters from index 2.
      push_text(next_word + 2, static_cast<std::size_t>(len - 2));
      return;
    case ':':
      push_text(next_word + 2, static_cast<std::size_t>(len - 1));
      return;
    case '$':
      push_rich_literal();
      return;
    default:
      break;
  }
  // Comes before the lookups, so a name such as "2x" is pushed and never searched for.
  if (number_shaped(next_word)) {
    push_counted(next_word);
    return;
  }
  switch (first) {
    case '~':
      push_simple_literal();
      return;
    case '^':
      push_var_literal();
      return;
    case '\'':
      push_char_literal();
      return;
    default:
      break;
  }
  if (const std::int32_t i = find_builtin(next_word_lowered); i > 0) {
    run_builtin(i);
  } else if (const std::int32_t k = find_definition(next_word_lowered); k > 0) {
    run_definition(k);
  } else {
    print_line("     ");
    print_line("HEAL THIS PLS");
    abort_run();
  }
}

bool get_line() {
  if (load_active != 0) return next_load_line();
  console_puts("   ");
  update_cursor_glyph();
  read_typed_line(typed_line, 256);
  std::size_t n = std::strlen(reinterpret_cast<const char*>(typed_line));
  if (n > 0 && typed_line[n - 1] == '\n') --n;
  // The length must fit the single count byte at `text_line[0]`.
  if (n > 255) n = 255;
  text_line[0] = static_cast<std::uint8_t>(n);
  std::memcpy(text_line + 1, typed_line, n);
  return true;
}

}  // namespace

void interpret_text_line() {
  if (text_line[0] == 0) return;
  line_position = 1;
  for (;;) {
    if (keep_running == 0) return;
    const bool remark_was_open = in_long_remark != 0;
    cut_next_word();
    // A long remark open both before and after the cut uses up this line.
    if (remark_was_open && in_long_remark != 0) return;
    while (in_remark != 0) cut_next_word();
    if (next_word[0] == 0) return;
    lower_text(next_word, next_word_lowered);
    if (hook_pending()) {
      next_word_hook();
      continue;
    }
    if (compile_mode != 0)
      compile_word();
    else
      interpret_word();
  }
}

void interpret_next_line() {
  if (!get_line()) return;
  interpret_text_line();
}

void outer_loop() {
  while (keep_running != 0) interpret_next_line();
}

// Comma lists.
void word_makenewlist() { comma_list_count = 0; }
void word_listok() { push_int(comma_list_count); }

// @: a list of numeric commands ending at -1 or the bottom of the stack; the
// first one decides.
void word_at() {
  // A lone number is popped without effect. With -1 below 14, 14 is stored and chosen, then -1
  // ends the list. Without a -1, the bottom item ends it and is dropped unstored.
  if (main_depth <= 0) return;
  std::int32_t value = pop_int();
  if (value == -1 || main_depth <= 0) return;
  mode_code_depth = 0;
  std::int32_t first = value;
  bool kept = false;
  for (;;) {
    if (!kept) {
      first = value;
      kept = true;
    }
    // Values beyond the last slot are still popped, but not stored.
    if (mode_code_depth < kModeCodeSlots - 1) mode_code_cells[static_cast<std::size_t>(++mode_code_depth)] = value;
    value = pop_int();
    if (value == -1 || main_depth <= 0) break;
  }
  mode_code_depth = 0;
  switch (first) {
    case 14:
      enter_graphics_full_setup();
      break;
    case 18:
      leave_graphics_mode();
      break;
    case 24:
      force_text_mode();
      break;
    default:
      break;
  }
}

}  // namespace korva
