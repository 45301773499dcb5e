// The threaded-code executor.
//
// Code exists in three forms:
//  - Cells in the language memory: a definition's code block as the compiler
//    wrote it. Word 1 is its code field (the routine number of a colon
//    definition), then the cells, each the address of a code field, some with
//    inline operands (literals, jump offsets), and the finish cell last.
//    Programs may read and write these words; they are what runs.
//  - Checked steps (core/code_blocks): every word of a block decoded into a
//    step with its operands read and its jump target checked. run_threaded
//    runs these; a block is decoded again before it runs whenever a write has
//    landed on code since.
//  - C++ routines (core/routines): what a code field's routine number names:
//    the built-in words, the code pointers of definitions and variables, and
//    the run-time primitives as routines, for a code field made to name one.
//
// Registers: run_threaded keeps the instruction pointer (`ip`, a step), the
// depths of the return stack (`rsp`) and of the simple stack below the
// window (`sp`), and the number of definition levels it entered, in locals.
// The globals instruction_pointer, return_depth and simple_depth are brought
// up to date only where C++ code may look at them: registers_out before a
// routine runs and when the executor stops or returns, registers_in after a
// routine returned.
//
// Every call from compiled code stores its cell's position in the slot above
// the top of the return stack and, while the cell runs, raises the
// simple-stack depth by kWindow (11): the window of numbered slots that each
// call owns. A cell that is not a definition takes its entry off again before
// it ends, so after it the slot above the top still holds its position, and
// a program that returns through that slot resumes behind that cell. Every
// step leaves the slot so, the fast ones included; the steps run in place
// work on the raised window directly (its top is sp + kWindow).
//
// The finish cell is an executor cell whose routine does nothing; the
// compiler ends every block with it. Reaching it ends the current
// definition: the caller resumes behind the entry on top of the return stack.
//
// Each step holds the address of its label in run_threaded and the executor
// goes there with `goto *`: labels as values, an extension of GCC and Clang
// that the build relies on.
#include "core/executor.hpp"

#include <array>
#include <cstring>

#include "core/abort.hpp"
#include "core/code_blocks.hpp"
#include "core/executor_steps.hpp"
#include "core/invariants.hpp"
#include "core/routines.hpp"
#include "core/word_routines.hpp"
#include "core/word_table.hpp"
#include "stacks/arith.hpp"
#include "stacks/fused_steps.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"

namespace korva {

Addr instruction_pointer = 0;
Addr finish_cell = 0;
Addr finish_code_field = 0;
Addr jump_cell = 0;
Addr branch_cell = 0;
Addr check_branch_cell = 0;
Addr loop_start_cell = 0;
Addr loop_test_cell = 0;
Addr loop_next_cell = 0;
Addr number_literal_cell = 0;
Addr text_literal_cell = 0;
Addr rich_literal_cell = 0;
Addr simple_literal_cell = 0;
Addr var_literal_cell = 0;
std::int32_t colon_code = 0;
std::int32_t primitive_code = 0;
std::int32_t variable_code = 0;
std::int32_t stack_variable_code = 0;
Addr char_converter_word = 0;

namespace {

// A cell whose word 0 names no routine, or a nesting deeper than the stacks
// hold, stops every running definition instead of jumping anywhere.
void refuse_to_run(Addr cell) {
  console_printf("\n  NOT A CODE FIELD: %d  \n", static_cast<std::int32_t>(cell));
  abort_run();
}

void too_deep() {
  print_line("  DEFINITIONS NESTED TOO DEEP. STACKS FULL.  ");
  abort_run();
}

void jump_not_taken() {
  print_line("  UNFINISHED FLOW WORDS: JUMP NOT TAKEN.  ");
  abort_run();
}

void ran_past_end() {
  print_line("  CODE RUNS PAST THE END OF ITS DEFINITION.  ");
  abort_run();
}

void no_loop_limit() {
  print_line(" FOR// <<<<<<<<< THE PROGRAMMER WOULD DO NICE IN SUPPLYING A NUMBER ");
  abort_run();
}

// The simple-stack window every call from compiled code gets.
constexpr std::int32_t kWindow = 11;

// Beside each return-stack entry the executor pushed for a call, the block
// of that entry, so the return needs no search. An entry a word changed no
// longer matches and is looked up.
struct ReturnNote {
  Addr entry = 0;
  CodeBlock* block = nullptr;
  const CodeStep* resume = nullptr;  // the step behind the call
};
std::array<ReturnNote, kReturnSlots> return_notes{};

// A jump must land on a cell of the code block it was compiled in; an
// operand that was never patched (an unclosed flow word) stops the run
// instead. Used where a primitive runs as a routine of its own.
void jump(Addr from, Addr to) {
  CodeBlock* b = nullptr;
  std::uint32_t from_index = 0, to_index = 0;
  CodeBlock* target = nullptr;
  if (locate_cell(from, b, from_index) && locate_cell(to, target, to_index) && target == b) {
    instruction_pointer = to;
    return;
  }
  jump_not_taken();
}

// The primitives as routines, each taking its cell position from the return
// stack. The executor runs them as steps; these run only where a code field
// was made to name one.
Addr take_cell_position() {
  if (return_depth < 1) return 0;
  const Addr c = return_cells[static_cast<std::size_t>(return_depth)];
  --return_depth;
  return c;
}

void run_jump() {
  const Addr c = take_cell_position();
  jump(c, c + static_cast<Addr>(lang::rd32(c + 4)));
}

void run_loop_next() {
  const Addr c = take_cell_position();
  if (simple_depth > 1) {
    auto& counter = simple_cells[static_cast<std::size_t>(simple_depth)];
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
  }
  jump(c, c + static_cast<Addr>(lang::rd32(c + 4)));
}

// A test pops the top text; only the one-character text "y" is true.
bool take_flag() {
  if (main_depth <= 0) return false;
  const std::uint8_t* t = read_item(1);
  const bool yes = t[0] == 1 && t[1] == 'y';
  pop_free();
  return yes;
}

void run_branch() {
  const Addr c = take_cell_position();
  if (take_flag())
    instruction_pointer = c + 8;
  else
    jump(c, c + 4 + static_cast<Addr>(lang::rd32(c + 4)));
}

void run_loop_start() {
  const Addr c = take_cell_position();
  if (main_depth <= 0) {
    no_loop_limit();
    return;
  }
  const std::int32_t limit = pop_int();
  if (simple_depth + 2 > kSimpleMax) {
    too_deep();
    return;
  }
  simple_push(limit);
  simple_push(1);
  instruction_pointer = c + 4;
}

// Counter above limit (or fewer than two cells): the loop is done.
bool loop_done(std::int32_t depth) {
  return depth < 2 || simple_cells[static_cast<std::size_t>(depth - 1)] < simple_cells[static_cast<std::size_t>(depth)];
}

void run_loop_test() {
  const Addr c = take_cell_position();
  if (loop_done(simple_depth)) {
    simple_depth = simple_depth >= 2 ? simple_depth - 2 : 0;
    jump(c, c + 4 + static_cast<Addr>(lang::rd32(c + 4)));
  } else {
    instruction_pointer = c + 8;
  }
}

void run_text_literal() {
  const Addr c = take_cell_position();
  const std::int32_t length = lang::rd32(c + 4);
  const std::int32_t kept = length < 0 ? 0 : (length > kTextCap ? kTextCap : length);
  std::uint8_t chars[256];
  for (std::int32_t i = 0; i < kept; ++i)
    chars[i] = static_cast<std::uint8_t>(lang::rd32(c + 8 + 4 * static_cast<Addr>(i)) & 0xFF);
  push_text(chars, static_cast<std::size_t>(kept));
  instruction_pointer = c + 8 + 4 * static_cast<Addr>(length < 0 ? 0 : length);
}

void run_simple_literal() {
  const Addr c = take_cell_position();
  simple_push(lang::rd32(c + 4));
  instruction_pointer = c + 8;
}

void run_var_literal() {
  const Addr c = take_cell_position();
  var_push(lang::rd32(c + 4));
  instruction_pointer = c + 8;
}

void run_rich_literal() {
  const Addr c = take_cell_position();
  rich_push(lang::rdf64(c + 4));
  instruction_pointer = c + 12;
}

// Marked as code: written over, it is checked again before it runs, and no
// free of a program's gives it back.
Addr make_cell(Routine r) {
  const Addr a = lang::alloc_zeroed(8);
  lang::wr32(a, routine_number(r));
  lang::mark_code(a, 8);
  return a;
}

// Depths in the executor's locals are as wide as a pointer, so they index
// the stacks as they are.
using Depth = std::ptrdiff_t;

Depth lowered(Depth depth) { return depth >= kWindow ? depth - kWindow : 0; }

// Runs threaded code from `position` until the level it started on ends or
// the run stops. Each step goes straight to the label its decoding chose.
// Asked for `labels`, it gives the table of those labels instead and runs
// nothing.
void run_threaded(Addr position, const void* const** labels = nullptr) {
  static const void* const kHandlers[] = {
      &&finish,    &&call_builtin, &&call_quiet,      &&call_definition, &&call_other,  &&jump,          &&loop_next,
      &&test,      &&loop_start,   &&loop_test,       &&loop_back,   &&text,          &&simple_number, &&var_number,
      &&rich_number, &&simple_add, &&simple_sub,     &&simple_mul,      &&simple_drop, &&simple_dup,    &&simple_over,
      &&simple_swap, &&simple_inc, &&simple_dec,     &&literal_add,     &&literal_sub, &&refuse,        &&past_end};
  static_assert(sizeof kHandlers / sizeof kHandlers[0] == static_cast<std::size_t>(Step::past_end) + 1);
  if (labels) {
    *labels = kHandlers;
    return;
  }

  const BlocksInUse blocks_in_use;
  CodeBlock* block = nullptr;
  const CodeStep* ip = nullptr;  // the step to run
  CodeStep loose;                // a position outside every block runs no code
  Depth rsp = return_depth;
  Depth sp = simple_depth;
  Depth level = 0;           // definitions entered from this run
  Addr resume_position = 0;  // where a return or a routine said to go on

  // The globals from the registers (`simple` is the simple-stack depth the
  // C++ code is to see), and the registers back from the globals.
  auto registers_out = [&](Depth simple) {
    return_depth = static_cast<std::int32_t>(rsp);
    simple_depth = static_cast<std::int32_t>(simple);
  };
  auto registers_in = [&] {
    rsp = return_depth;
    sp = lowered(simple_depth);
  };
  auto enter_block = [&](CodeBlock* b, std::uint32_t index) {
    block = b;
    keep_checked(*b);
    ip = b->step(index);
  };
  // Takes up execution at a position a routine or a return entry gave.
  auto resume_at = [&](Addr p) {
    CodeBlock* b = nullptr;
    std::uint32_t index = 0;
    if (locate_cell(p, b, index)) {
      enter_block(b, index);
      return;
    }
    const auto w = static_cast<Addr>(lang::rd32(p));
    loose = CodeStep{};
    loose.position = p;
    loose.value = static_cast<std::int32_t>(w);
    set_step(loose, w == finish_cell ? Step::finish : Step::refuse);
    block = nullptr;
    ip = &loose;
  };
  // A loop's counter is the top cell of the raised window.
  auto step_counter = [&] {
    auto& counter = simple_cells[static_cast<std::size_t>(sp + kWindow)];
    counter = wrap_add(counter, 1);
  };
  // Runs the routine of the current step's cell as every call from compiled
  // code runs: its position on the return stack, the window raised, the
  // instruction pointer at `field`; gives the position.
  auto run_routine = [&](Addr field) {
    const Addr from = ip->position;
    return_cells[static_cast<std::size_t>(++rsp)] = from;
    registers_out(sp + kWindow);
    instruction_pointer = field;
    ip->routine();
    registers_in();
    // The steps are decoded again in place, so `ip` stays good.
    if (block && !block->is_current()) check_code_block(*block);
    return from;
  };

#ifdef KORVA_SANITIZE
  // Before every step: the step lies in its block at its own position (or
  // is the one loose step), and the depths are in range.
  auto check_step = [&] {
    KORVA_INVARIANT(block ? block->holds(ip) : ip == &loose);
    KORVA_INVARIANT(!block || ip->position == block->position(block->index_of(ip)));
    KORVA_INVARIANT(rsp >= 0 && rsp <= kReturnMax);
    KORVA_INVARIANT(sp >= 0 && sp <= kSimpleMax);
    KORVA_INVARIANT(level >= 0);
  };
#define KORVA_NEXT_STEP \
  do {                  \
    check_step();       \
    goto* ip->label;    \
  } while (false)
#else
#define KORVA_NEXT_STEP goto* ip->label
#endif
// Every taken jump first looks whether a position of 0 was written from
// outside (a watchdog ending a runaway program): a loop that calls no routine
// stops there as the executor stops anywhere else.
#define KORVA_JUMP_TO(target)                                                        \
  do {                                                                               \
    if (*static_cast<const volatile Addr*>(&instruction_pointer) == 0) goto stopped; \
    ip = (target);                                                                   \
    KORVA_NEXT_STEP;                                                                 \
  } while (false)
// Every step stops the run when the stacks have no room for one more call.
#define KORVA_ROOM_CHECK \
  if (rsp >= kReturnMax || sp > kSimpleMax - kWindow) goto too_deep_here
// The slot above the top gets the position of the cell, as its call leaves
// it (after the room check, so the slot exists).
#define KORVA_KEEP_POSITION(position) return_cells[static_cast<std::size_t>(rsp + 1)] = (position)
#define KORVA_STEP_BEGINS \
  KORVA_ROOM_CHECK;       \
  KORVA_KEEP_POSITION(ip->position)

  resume_at(position);
  KORVA_NEXT_STEP;

finish : {
  if (rsp < 1) {
    rsp = 0;
    goto stopped;
  }
  const auto r = static_cast<std::size_t>(rsp);
  const Addr entry = return_cells[r];
  const ReturnNote& note = return_notes[r];
  --rsp;
  if (level == 0) {
    instruction_pointer = entry + 4;
    registers_out(sp);
    return;
  }
  --level;
  sp = lowered(sp);
  if (note.entry == entry && note.block && note.block->is_current()) {
    KORVA_INVARIANT(note.block->holds(note.resume));
    KORVA_INVARIANT(note.resume->position == entry + 4);
    block = note.block;
    ip = note.resume;
    KORVA_NEXT_STEP;
  }
  resume_position = entry + 4;
  goto resume_or_stop;
}
call_definition : {
  KORVA_ROOM_CHECK;
  const Addr from = ip->position;
  const auto r = static_cast<std::size_t>(++rsp);
  return_cells[r] = from;
  return_notes[r] = ReturnNote{from, block, ip + 1};
  sp += kWindow;
  ++level;
  enter_block(ip->callee, CodeBlock::kFirstCell);
  KORVA_NEXT_STEP;
}
call_builtin : {
  KORVA_ROOM_CHECK;
  const Addr from = run_routine(ip->field + 4);
  if (instruction_pointer == 0) goto stopped;
  // Back to the caller through the top entry, as every built-in returns.
  if (rsp < 1) {
    rsp = 0;
    goto stopped;
  }
  const Addr entry = return_cells[static_cast<std::size_t>(rsp--)];
  if (entry == from) {
    ++ip;
    KORVA_NEXT_STEP;
  }
  resume_position = entry + 4;
  goto resume_or_stop;
}
call_quiet:
  // Nothing but the value stacks can see the call: the window is raised, and
  // the return stack gets only the trace the call leaves.
  KORVA_STEP_BEGINS;
  registers_out(sp + kWindow);
  ip->routine();
  registers_in();
  if (!block->is_current()) check_code_block(*block);  // a text it changed may lie on code
  ++ip;
  KORVA_NEXT_STEP;
call_other : {
  KORVA_ROOM_CHECK;
  const Addr from = run_routine(ip->field);
  resume_position = instruction_pointer;
  if (block && resume_position == from + 4) {
    ++ip;
    KORVA_NEXT_STEP;
  }
  goto resume_or_stop;
}
resume_or_stop:
  if (resume_position == 0) goto stopped;
  resume_at(resume_position);
  KORVA_NEXT_STEP;
jump:
  KORVA_STEP_BEGINS;
jump_position_kept:
  if (!ip->to) goto jump_refused;
  KORVA_JUMP_TO(ip->to);
loop_next:
  KORVA_STEP_BEGINS;
  step_counter();
  goto jump_position_kept;
loop_test:
  KORVA_ROOM_CHECK;
loop_test_with_room : {
  KORVA_KEEP_POSITION(ip->position);
  // The window keeps the depth at 11 or more: limit and counter are there.
  const auto top = static_cast<std::size_t>(sp + kWindow);
  if (simple_cells[top - 1] >= simple_cells[top]) {
    ip += 2;
    KORVA_NEXT_STEP;
  }
  sp = lowered(sp + kWindow - 2);
  if (!ip->to) goto jump_refused;
  KORVA_JUMP_TO(ip->to);
}
loop_back:
  // The counter steps, then the loop's test runs at once (the room is the
  // same) and leaves its own position above the top, over this one's.
  KORVA_ROOM_CHECK;
  step_counter();
  if (*static_cast<const volatile Addr*>(&instruction_pointer) == 0) goto stopped;
  ip = ip->to;
  goto loop_test_with_room;
loop_start : {
  KORVA_STEP_BEGINS;
  if (main_depth <= 0) {
    registers_out(sp);
    no_loop_limit();
    return;
  }
  const std::int32_t limit = pop_int();
  const Depth top = sp + kWindow;
  if (top + 2 > kSimpleMax) goto too_deep_here;
  simple_cells[static_cast<std::size_t>(top + 1)] = limit;
  simple_cells[static_cast<std::size_t>(top + 2)] = 1;
  sp += 2;
  ++ip;
  KORVA_NEXT_STEP;
}
test:
  KORVA_STEP_BEGINS;
  if (take_flag()) {
    ip += 2;
    KORVA_NEXT_STEP;
  }
  if (!ip->to) goto jump_refused;
  KORVA_JUMP_TO(ip->to);
text:
  KORVA_ROOM_CHECK;
text_with_room:
  KORVA_KEEP_POSITION(ip->position);
  push_granule_text(block->texts.get() + ip->text.start);
  ip += ip->cells;
  KORVA_NEXT_STEP;
literal_add:
  KORVA_ROOM_CHECK;
  if (!push_and_add_literal(block->texts.get() + ip->text.start, ip->text.number)) goto text_with_room;
  goto literal_combined;
literal_sub:
  KORVA_ROOM_CHECK;
  if (!push_and_add_literal(block->texts.get() + ip->text.start, wrap_neg(ip->text.number))) goto text_with_room;
literal_combined:
  // The call behind the literal has run with it and left its own position
  // above the top; the digits written may lie on code, as for any call.
  KORVA_KEEP_POSITION(ip->position + 4u * ip->cells);
  ip += ip->cells + 1;
  if (!block->is_current()) check_code_block(*block);
  KORVA_NEXT_STEP;
simple_number:
  KORVA_STEP_BEGINS;
  if (sp + kWindow < kSimpleMax) {
    simple_cells[static_cast<std::size_t>(sp + kWindow + 1)] = ip->value;
    ++sp;
  }
  ip += 2;
  KORVA_NEXT_STEP;
var_number:
  KORVA_STEP_BEGINS;
  var_push(ip->value);
  ip += 2;
  KORVA_NEXT_STEP;
rich_number:
  KORVA_STEP_BEGINS;
  rich_push(ip->real);
  ip += 3;
  KORVA_NEXT_STEP;
  // The simple-stack words as their routines run them in the raised window:
  // the window holds 11 cells or more, so every operand is there, and a
  // depth that falls below the window comes back as 0, as for any call.
#define KORVA_SIMPLE_TOP simple_cells[static_cast<std::size_t>(sp + kWindow)]
#define KORVA_SIMPLE_SECOND simple_cells[static_cast<std::size_t>(sp + kWindow - 1)]
simple_add:
  KORVA_STEP_BEGINS;
  KORVA_SIMPLE_SECOND = wrap_add(KORVA_SIMPLE_SECOND, KORVA_SIMPLE_TOP);
  goto simple_dropped;
simple_sub:
  KORVA_STEP_BEGINS;
  KORVA_SIMPLE_SECOND = wrap_sub(KORVA_SIMPLE_TOP, KORVA_SIMPLE_SECOND);
  goto simple_dropped;
simple_mul:
  KORVA_STEP_BEGINS;
  KORVA_SIMPLE_SECOND = wrap_mul(KORVA_SIMPLE_SECOND, KORVA_SIMPLE_TOP);
  goto simple_dropped;
simple_drop:
  KORVA_STEP_BEGINS;
simple_dropped:
  sp = sp > 0 ? sp - 1 : 0;
  ++ip;
  KORVA_NEXT_STEP;
simple_dup:
  KORVA_STEP_BEGINS;
  if (sp + kWindow < kSimpleMax) {  // a full stack takes no copy
    simple_cells[static_cast<std::size_t>(sp + kWindow + 1)] = KORVA_SIMPLE_TOP;
    ++sp;
  }
  ++ip;
  KORVA_NEXT_STEP;
simple_over:
  KORVA_STEP_BEGINS;
  if (sp + kWindow < kSimpleMax) {
    simple_cells[static_cast<std::size_t>(sp + kWindow + 1)] = KORVA_SIMPLE_SECOND;
    ++sp;
  }
  ++ip;
  KORVA_NEXT_STEP;
simple_swap : {
  KORVA_STEP_BEGINS;
  const std::int32_t top = KORVA_SIMPLE_TOP;
  KORVA_SIMPLE_TOP = KORVA_SIMPLE_SECOND;
  KORVA_SIMPLE_SECOND = top;
  ++ip;
  KORVA_NEXT_STEP;
}
simple_inc:
  KORVA_STEP_BEGINS;
  KORVA_SIMPLE_TOP = wrap_add(KORVA_SIMPLE_TOP, 1);
  ++ip;
  KORVA_NEXT_STEP;
simple_dec:
  KORVA_STEP_BEGINS;
  KORVA_SIMPLE_TOP = wrap_sub(KORVA_SIMPLE_TOP, 1);
  ++ip;
  KORVA_NEXT_STEP;
#undef KORVA_SIMPLE_SECOND
#undef KORVA_SIMPLE_TOP
refuse:
  registers_out(sp);
  refuse_to_run(static_cast<Addr>(ip->value));
  return;
past_end:
  registers_out(sp);
  ran_past_end();
  return;

#undef KORVA_STEP_BEGINS
#undef KORVA_KEEP_POSITION
#undef KORVA_ROOM_CHECK
#undef KORVA_JUMP_TO
#undef KORVA_NEXT_STEP

too_deep_here:
  registers_out(sp);
  too_deep();
  return;
jump_refused:
  registers_out(sp);
  jump_not_taken();
  return;
stopped:
  // Every level entered from this run ends, each lowering the window it had.
  instruction_pointer = 0;
  registers_out(sp - kWindow * level > 0 ? sp - kWindow * level : 0);
}

}  // namespace

Step primitive_step(Routine r) {
  if (r == run_jump) return Step::jump;
  if (r == run_loop_next) return Step::loop_next;
  if (r == run_branch) return Step::test;
  if (r == run_loop_start) return Step::loop_start;
  if (r == run_loop_test) return Step::loop_test;
  if (r == run_text_literal) return Step::text;
  if (r == run_simple_literal) return Step::simple_number;
  if (r == run_var_literal) return Step::var_number;
  if (r == run_rich_literal) return Step::rich_number;
  return Step::call_other;
}

void set_step(CodeStep& s, Step kind) {
  static const void* const* const labels = [] {
    const void* const* table = nullptr;
    run_threaded(0, &table);
    return table;
  }();
  s.label = labels[static_cast<std::size_t>(kind)];
}

Step short_literal_step(Step next_kind, Routine next_routine) {
  if (next_kind == Step::call_quiet && next_routine == word_add) return Step::literal_add;
  if (next_kind == Step::call_quiet && next_routine == word_sub) return Step::literal_sub;
  return Step::text;
}

Step quiet_step(Routine r) {
  static constexpr struct {
    Routine routine;
    Step step;
  } kInPlace[] = {{word_adds, Step::simple_add},     {word_subs, Step::simple_sub},  {word_muls, Step::simple_mul},
                  {word_rms, Step::simple_drop},     {word_ones, Step::simple_dup},  {word_bridges, Step::simple_over},
                  {word_switchs, Step::simple_swap}, {word_incs, Step::simple_inc},  {word_decs, Step::simple_dec}};
  for (const auto& w : kInPlace)
    if (w.routine == r) return w.step;
  return Step::call_quiet;
}

void forget_return_blocks() { return_notes.fill(ReturnNote{}); }

void finish_definition() {}

void resume_caller() {
  if (return_depth < 1) {
    instruction_pointer = 0;
    return_depth = 0;
    return;
  }
  instruction_pointer = return_cells[static_cast<std::size_t>(return_depth)] + 4;
  --return_depth;
}

void run_colon_definition() { run_threaded(instruction_pointer + 4); }

void run_primitive() {
  instruction_pointer += 4;
  if (const Routine r = routine_at(lang::rd32(instruction_pointer))) r();
  if (instruction_pointer == 0) return;
  resume_caller();
}

void run_variable() {
  var_push(lang::rd32(instruction_pointer + 4));
  resume_caller();
}

void run_stack_variable() {
  push_int(lang::rd32(instruction_pointer + 4));
  resume_caller();
}

void make_executor_cells() {
  if (finish_cell) return;
  read_step_forms();
  colon_code = routine_number(run_colon_definition);
  primitive_code = routine_number(run_primitive);
  variable_code = routine_number(run_variable);
  stack_variable_code = routine_number(run_stack_variable);
  finish_cell = make_cell(finish_definition);
  finish_code_field = lang::alloc_zeroed(8);
  lang::wr32(finish_code_field, static_cast<std::int32_t>(finish_cell));
  register_code_block(finish_code_field, 8);
  jump_cell = make_cell(run_jump);
  branch_cell = make_cell(run_branch);
  check_branch_cell = make_cell(run_branch);
  loop_start_cell = make_cell(run_loop_start);
  loop_test_cell = make_cell(run_loop_test);
  loop_next_cell = make_cell(run_loop_next);
  number_literal_cell = make_cell(run_text_literal);
  text_literal_cell = make_cell(run_text_literal);
  rich_literal_cell = make_cell(run_rich_literal);
  simple_literal_cell = make_cell(run_simple_literal);
  var_literal_cell = make_cell(run_var_literal);
}

bool holds_routine_number(Addr cell) { return routine_at(lang::rd32(cell)) != nullptr; }

void run_code_field(Addr cf) {
  instruction_pointer = cf;
  return_depth = 1;
  if (!is_code_field(cf)) {
    refuse_to_run(cf);
    return;
  }
  routine_at(lang::rd32(cf))();
}

void nested_call(Addr cf) {
  if (!is_code_field(cf)) {
    refuse_to_run(cf);
    return;
  }
  const Routine r = routine_at(lang::rd32(cf));
  if (return_depth >= kReturnMax) {
    too_deep();
    return;
  }
  return_cells[static_cast<std::size_t>(++return_depth)] = instruction_pointer;
  instruction_pointer = cf;
  r();
  if (instruction_pointer != 0) instruction_pointer -= 4;
}

}  // namespace korva
