// The compile-time words that build loops, tests and jumps inside a
// definition. Pending positions wait on the main stack (loops, choices), the
// var and simple stacks (trust loops) or the label registers.
#include <cstdio>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

// Operands written before the target is known. Neither number is a multiple of 4, while
// byte_offset yields only multiples of 4, so an operand left unpatched matches no cell and the
// executor stops the run at that jump.
constexpr std::int32_t kPlaceholder = 11111;
constexpr std::int32_t kTrustPlaceholder = 1111;
constexpr std::int32_t kHighestPosition = 9999999;

// Position the next appended word will take, one behind the last word written.
std::int32_t here() { return compile_position() + 1; }

// Prints the message and aborts: the word was used outside a definition.
bool outside_definition(const char* message) {
  // True means stop: callers return on it before they append or pop anything.
  if (compile_mode != 0) return false;
  print_line(message);
  abort_run();
  return true;
}

bool refuse(const char* message) {
  print_line(message);
  abort_run();
  return true;
}

// A position from a stack that cannot be patched ends the compile.
bool bad_position(std::int32_t p) {
  // Zero passes on purpose, since |ON reads a popped 0 as "there was no |OR|".
  if (p >= 0 && p <= kHighestPosition) return false;
  refuse("  PLS CHECK FLOW WORDS. TKS.  ");
  return true;
}

void append_cell(Addr cell) { compile_append(static_cast<std::int32_t>(cell)); }

// The byte offset from position `from` to position `to`. Positions can come
// from the user's own stack values, so the arithmetic wraps as the stored
// 32-bit operand does.
std::int32_t byte_offset(std::int32_t from, std::int32_t to) { return wrap_mul(4, wrap_sub(to, from)); }

// Jump back from the jump cell at J to the word after position s.
void jump_back_to(std::int32_t s) {
  // Taken before the appends, because a jump cell's operand counts from the cell itself. With s =
  // 4 and the cell at 9, the operand is 4 * (5 - 9) = -16.
  const std::int32_t j = here();
  append_cell(jump_cell);
  compile_append(byte_offset(j, wrap_add(s, 1)));
}

}  // namespace

// Counted loop.
void word_for_slash_slash() {
  if (outside_definition("    PLEASE PUT LOOPS INSIDE DEFINITIONS, THANKS.  ")) return;
  // The start cell runs once and sets limit and counter. The test cell behind it runs before every
  // pass, so it is the one |NEXT returns to.
  append_cell(loop_start_cell);
  append_cell(loop_test_cell);
  compile_append(kPlaceholder);
  // The test's operand position waits here until |NEXT can fill in the exit.
  push_int(compile_position());
}
// The short spelling compiles the same cells, so long and short words can be mixed in one loop.
void word_f_slash_slash() { word_for_slash_slash(); }

void word_bar_next() {
  if (outside_definition("    USE FOR// |NEXT INSIDE FUNCTIONS ONLY, PLEASE...  ")) return;
  if (main_depth <= 0) {
    refuse("    USE |NEXT ONLY AFTER FOR//, PLEASE...  ");
    return;
  }
  // With FOR// at 5, 6 and 7 the popped p is 7. If this cell lands at 11, its operand is 4 * (6 -
  // 11) = -20, back to the test cell, and the test's operand becomes 4 * (13 - 7) = 24, to the
  // word behind the loop.
  const std::int32_t j = here();
  append_cell(loop_next_cell);
  const std::int32_t p = pop_int();
  if (bad_position(p)) return;
  compile_append(byte_offset(j, p - 1));
  // The test's exit counts from its operand, not from its cell, hence the offset from p;
  // run_loop_test adds the matching 4 bytes.
  patch_compiled(p, byte_offset(p, j + 2));
}
void word_bar_n() { word_bar_next(); }

// Test loop.
void word_onwards_slash_slash() {
  if (outside_definition("    USE  ONWARDS// |CHECK| |AFRESH INSIDE FUNCS, PLEASE...  ")) return;
  // Saves the last position before the loop; |AFRESH adds the 1 that leads to its first word.
  push_int(here() - 1);
}
void word_o_slash_slash() { word_onwards_slash_slash(); }

void word_bar_check_bar() {
  if (outside_definition("    USE  ONWARDS// |CHECK| |AFRESH INSIDE FUNCS, PLEASE...  ")) return;
  if (main_depth <= 0) {
    refuse("    USE  ONWARDS// |CHECK| |AFRESH, THANK YOU!  ");
    return;
  }
  append_cell(check_branch_cell);
  compile_append(kPlaceholder);
  // Lies above the start position that ONWARDS// pushed, so |AFRESH must pop the exit first and
  // the start second.
  push_int(compile_position());
}
void word_bar_c_bar() { word_bar_check_bar(); }

void word_bar_afresh() {
  if (outside_definition("    USE  |AFRESH  INSIDE FUNCTIONS ONLY, PLEASE...  ")) return;
  if (main_depth < 2) {
    refuse("    USE  ONWARDS// |CHECK| |AFRESH, THANK YOU!  ");
    return;
  }
  const std::int32_t j = here();
  append_cell(jump_cell);
  compile_append(kPlaceholder);
  const std::int32_t p = pop_int();
  if (bad_position(p)) return;
  // A failed check leaves the loop behind the two words of this jump. For p = 7 and j = 9 the
  // operand is 4 * (11 - 7) = 16.
  patch_compiled(p, byte_offset(p, j + 2));
  const std::int32_t s = pop_int();
  patch_compiled(j + 1, byte_offset(j, wrap_add(s, 1)));
}
void word_bar_a() { word_bar_afresh(); }

// Endless loop with explicit exits.
void word_trust_slash_slash() {
  if (outside_definition("    USE TRUST// INSIDE FUNCTIONS ONLY, PLEASE...  ")) return;
  if (var_depth >= kVarMax || simple_depth >= kSimpleMax) {
    refuse("  PLS CHECK FLOW WORDS. TKS.  ");
    return;
  }
  // Kept as a byte offset, so the words that jump back divide it by 4 again.
  var_push(4 * (here() - 1));
  // Number of exits still waiting for their target; it stays on top of their positions.
  simple_push(0);
}
void word_t_slash_slash() { word_trust_slash_slash(); }

void word_bar_gotonexttrust_bar() {
  if (outside_definition("    USE TRUST// INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (var_depth <= 0 || simple_depth <= 0) {
    refuse("    USE |GOTONEXTTRUST| AFTER TRUST//,  PLEASE...  ");
    return;
  }
  // Checked before anything is appended, as storing one more exit takes one more cell.
  if (simple_depth >= kSimpleMax) {
    refuse("  PLS CHECK FLOW WORDS. TKS.  ");
    return;
  }
  append_cell(jump_cell);
  compile_append(kTrustPlaceholder);
  // The new operand position replaces the count and the raised count goes on top: 0 becomes q1 1,
  // then q1 q2 2.
  const std::int32_t count = simple_cells[static_cast<std::size_t>(simple_depth)];
  simple_cells[static_cast<std::size_t>(simple_depth)] = compile_position();
  simple_push(count + 1);
}
void word_bar_gnt_bar() { word_bar_gotonexttrust_bar(); }

void word_bar_newtrust_bar() {
  if (outside_definition("    USE |NEWTRUST| INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (var_depth <= 0 || simple_depth <= 0) {
    refuse("    USE |NEWTRUST AFTER TRUST// ,  PLEASE...  ");
    return;
  }
  // The start position is read but not popped, so the loop stays open and further jumps back can
  // follow.
  jump_back_to(var_cells[static_cast<std::size_t>(var_depth)] / 4);
}
void word_bar_nt_bar() { word_bar_newtrust_bar(); }

void word_bar_gototrust() {
  if (outside_definition("    USE TRUST// INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (var_depth <= 0 || simple_depth <= 0) {
    refuse("    USE |GOTOTRUST AFTER TRUST// ,  PLEASE...  ");
    return;
  }
  // Remembered because j + 2, the word behind the closing jump, is where the waiting exits lead.
  const std::int32_t j = here();
  jump_back_to(var_cells[static_cast<std::size_t>(var_depth)] / 4);
  --var_depth;
  std::int32_t count = simple_cells[static_cast<std::size_t>(simple_depth--)];
  // Unwinds the exits, newest first. The depth test ends the walk if the count claims more
  // positions than the stack holds.
  for (; count > 0 && simple_depth > 0; --count) {
    const std::int32_t q = simple_cells[static_cast<std::size_t>(simple_depth--)];
    if (bad_position(q)) return;
    // q is an operand, and its jump cell at q - 1 is the base of the offset.
    patch_compiled(q, byte_offset(q - 1, j + 2));
  }
}
void word_bar_gt() { word_bar_gototrust(); }

// Two-way choice.
void word_maybe_slash_slash() {
  if (outside_definition("    USE   MAYBE//   INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  append_cell(branch_cell);
  compile_append(kPlaceholder);
  push_int(compile_position());
  // Stands in for the |OR| position, so |ON finds two items whether or not an |OR| came between.
  push_cstring("0");
}
void word_equals() { word_maybe_slash_slash(); }

void word_bar_or_bar() {
  if (outside_definition("    USE  MAYBE// |OR| |ON  INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (main_depth < 2) {
    refuse("    USE   |OR|   AFTER  MAYBE// ,  PLEASE...  ");
    return;
  }
  append_cell(jump_cell);
  compile_append(kPlaceholder);
  // Drops the "0" and puts this jump's operand position in its place, above the one from MAYBE//.
  pop_free();
  push_int(compile_position());
}
void word_equals_equals() { word_bar_or_bar(); }

void word_bar_on() {
  if (outside_definition("    USE  |ON  INSIDE FUNCTIONS ONLY,  PLEASE...  ")) return;
  if (main_depth < 2) {
    refuse("    USE   |ON   AFTER   MAYBE// PLEASE...  ");
    return;
  }
  // Nothing is appended here; h + 1 is simply the next word to be compiled, where both ways meet.
  const std::int32_t h = here() - 1;
  const std::int32_t q = pop_int();
  const std::int32_t p = pop_int();
  if (bad_position(p) || bad_position(q)) return;
  if (q == 0) {
    patch_compiled(p, byte_offset(p, h + 1));
  } else {
    // The branch counts from its operand, the jump from its cell. With p = 6, q = 10 and h = 12,
    // the branch gets 4 * (11 - 6) = 20, to the second part at 11, and the jump gets 4 * (13 - 9)
    // = 16, to 13.
    patch_compiled(p, byte_offset(p, q + 1));
    patch_compiled(q, byte_offset(q - 1, h + 1));
  }
}
void word_equals_equals_equals() { word_bar_on(); }

// Labels.
namespace {

void place_label(int n) {
  char message[64];
  std::snprintf(message, sizeof message, "   GOLABEL%d: = FOR USE INSIDE A DEFINITION, PLEASE. ", n);
  if (outside_definition(message)) return;
  // The word before the label is stored, as for loops; 0 in this register means the label has not
  // been placed.
  const std::int32_t l = here() - 1;
  label_position[static_cast<std::size_t>(n)] = l;
  const std::int32_t f = label_pending_forward[static_cast<std::size_t>(n)];
  // No forward jump is waiting, so the position alone is enough for later jumps up.
  if (f == 0) return;
  if (bad_position(f)) return;
  patch_compiled(f, byte_offset(f - 1, l + 1));
}

void jump_forward(int n) {
  char message[80];
  std::snprintf(message, sizeof message, "   GOFORWARD%d = FOR USE INSIDE A DEFINITION, PLEASE. ", n);
  if (outside_definition(message)) return;
  // A placed label lies behind this point, so only the upward jump can reach it.
  if (label_position[static_cast<std::size_t>(n)] != 0) {
    std::snprintf(message, sizeof message, "   IN THIS CASE, GOUP%d WOULD SEEM MORE CORRECT, NO? ", n);
    refuse(message);
    return;
  }
  const std::int32_t j = here();
  append_cell(jump_cell);
  // Until the label comes, the operand holds the jump cell's address: as an
  // offset it leads out of the block, and the executor refuses it.
  compile_append(static_cast<std::int32_t>(compile_buffer + 4u * static_cast<Addr>(j)));
  // The operand's position, not the cell's; place_label subtracts 1 to get back to the cell.
  label_pending_forward[static_cast<std::size_t>(n)] = j + 1;
}

void jump_up(int n) {
  char message[80];
  std::snprintf(message, sizeof message, "   GOUP%d = FOR USE INSIDE A DEFINITION, PLEASE. ", n);
  if (outside_definition(message)) return;
  // An upward jump needs no patch later, since its target must already be known here.
  const std::int32_t l = label_position[static_cast<std::size_t>(n)];
  if (l == 0) {
    std::snprintf(message, sizeof message, "   IN THIS CASE, GOFORWARD%d WOULD SEEM MORE CORRECT, NO? ", n);
    refuse(message);
    return;
  }
  jump_back_to(l);
}

}  // namespace

// Label numbers run from 1 to 4 and index the registers directly, leaving element 0 unused.
void word_golabel1_colon() { place_label(1); }
void word_golabel2_colon() { place_label(2); }
void word_golabel3_colon() { place_label(3); }
void word_golabel4_colon() { place_label(4); }
void word_goforward1() { jump_forward(1); }
void word_goforward2() { jump_forward(2); }
void word_goforward3() { jump_forward(3); }
void word_goforward4() { jump_forward(4); }
void word_goup1() { jump_up(1); }
void word_goup2() { jump_up(2); }
void word_goup3() { jump_up(3); }
void word_goup4() { jump_up(4); }

// Long remarks: **** opens one, { (anywhere) closes it.
void word_star_star_star_star() { in_long_remark = -1; }
// Run as a word it has no effect; in_long_remark is left as it is.
void word_leftbrace() {}

}  // namespace korva
