#include "core/executor.hpp"

#include <array>
#include <cstring>

#include "core/abort.hpp"
#include "core/code_blocks.hpp"
#include "core/routines.hpp"
#include "core/word_table.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"

namespace korva {

Addr performingaddress = 0;
Addr finishaddress = 0;
Addr a_finishfunction = 0;
Addr condomsaregood = 0;
Addr lovers_maybe_func = 0;
Addr lovers_onwards_func = 0;
Addr lovers_for1_func = 0;
Addr lovers_for2_func = 0;
Addr lovers_next_func = 0;
Addr lovers_number_func = 0;
Addr lovers_string_func = 0;
Addr lovers_rich_num_func = 0;
Addr lovers_simple_num_func = 0;
Addr lovers_var_num_func = 0;
std::int32_t startaddress = 0;
std::int32_t start_proc_prim = 0;
std::int32_t var_proc_prim = 0;
std::int32_t stkvar_proc_prim = 0;
Addr p21r_tantra = 0;

namespace {

// A cell whose word 0 names no routine, or a nesting deeper than the stacks
// hold, stops every running definition instead of jumping anywhere.
void refuse_to_run(Addr cell) {
  console_printf("\n  NOT A CODE FIELD: %d  \n", static_cast<std::int32_t>(cell));
  chichi();
}

void too_deep() {
  telln("  DEFINITIONS NESTED TOO DEEP. STACKS FULL.  ");
  chichi();
}

void jump_not_taken() {
  telln("  UNFINISHED FLOW WORDS: JUMP NOT TAKEN.  ");
  chichi();
}

void ran_past_end() {
  telln("  CODE RUNS PAST THE END OF ITS DEFINITION.  ");
  chichi();
}

void no_loop_limit() {
  telln(" FOR// <<<<<<<<< THE PROGRAMMER WOULD DO NICE IN SUPPLYING A NUMBER ");
  chichi();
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
  if (locate_cell(from, b, from_index) && locate_cell(to, target, to_index) && target == b && to_index >= 1) {
    performingaddress = to;
    return;
  }
  jump_not_taken();
}

// The primitives as routines, each taking its cell position from the return
// stack. The executor runs them as steps; these run only where a code field
// was made to name one.
Addr take_cell_position() {
  if (returnstackptr < 1) return 0;
  const Addr c = returnstack[static_cast<std::size_t>(returnstackptr)];
  --returnstackptr;
  return c;
}

void lovers_jump() {
  const Addr c = take_cell_position();
  jump(c, c + static_cast<Addr>(lang::rd32(c + 4)));
}

void lovers_next() {
  const Addr c = take_cell_position();
  if (simplestkptr > 1) {
    auto& counter = simplestk[static_cast<std::size_t>(simplestkptr)];
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
  }
  jump(c, c + static_cast<Addr>(lang::rd32(c + 4)));
}

// A test pops the top text; only the one-character text "y" is true.
bool take_flag() {
  if (morenow <= 0) return false;
  const std::uint8_t* t = read_item(1);
  const bool yes = t[0] == 1 && t[1] == 'y';
  pop_free();
  return yes;
}

void lovers_maybe() {
  const Addr c = take_cell_position();
  if (take_flag())
    performingaddress = c + 8;
  else
    jump(c, c + 4 + static_cast<Addr>(lang::rd32(c + 4)));
}

void lovers_for1() {
  const Addr c = take_cell_position();
  if (morenow <= 0) {
    no_loop_limit();
    return;
  }
  const std::int32_t limit = fromstk();
  if (simplestkptr + 2 > kSimpleMax) {
    too_deep();
    return;
  }
  simple_push(limit);
  simple_push(1);
  performingaddress = c + 4;
}

// Counter above limit (or fewer than two cells): the loop is done.
bool loop_done(std::int32_t depth) {
  return depth < 2 || simplestk[static_cast<std::size_t>(depth - 1)] < simplestk[static_cast<std::size_t>(depth)];
}

void lovers_for2() {
  const Addr c = take_cell_position();
  if (loop_done(simplestkptr)) {
    simplestkptr = simplestkptr >= 2 ? simplestkptr - 2 : 0;
    jump(c, c + 4 + static_cast<Addr>(lang::rd32(c + 4)));
  } else {
    performingaddress = c + 8;
  }
}

void lovers_text() {
  const Addr c = take_cell_position();
  const std::int32_t length = lang::rd32(c + 4);
  const std::int32_t kept = length < 0 ? 0 : (length > 250 ? 250 : length);
  std::uint8_t chars[256];
  for (std::int32_t i = 0; i < kept; ++i)
    chars[i] = static_cast<std::uint8_t>(lang::rd32(c + 8 + 4 * static_cast<Addr>(i)) & 0xFF);
  push_text(chars, static_cast<std::size_t>(kept));
  performingaddress = c + 8 + 4 * static_cast<Addr>(length < 0 ? 0 : length);
}

void lovers_simple_num() {
  const Addr c = take_cell_position();
  simple_push(lang::rd32(c + 4));
  performingaddress = c + 8;
}

void lovers_var_num() {
  const Addr c = take_cell_position();
  var_push(lang::rd32(c + 4));
  performingaddress = c + 8;
}

void lovers_rich_num() {
  const Addr c = take_cell_position();
  rich_push(lang::rdf64(c + 4));
  performingaddress = c + 12;
}

Addr make_cell(Routine r) {
  const Addr a = lang::alloc_zeroed(8);
  lang::wr32(a, routine_number(r));
  lang::mark_code(a, 8);
  return a;
}

std::int32_t lowered(std::int32_t depth) { return depth >= kWindow ? depth - kWindow : 0; }

// Runs threaded code from `position` until the level it started on ends or
// the run stops. The instruction pointer, the depths of the return and
// simple stacks and the number of definition levels entered stay in locals;
// the globals are brought up to date around every routine that runs. Each
// step goes straight to the next through a table of labels.
void run_threaded(Addr position) {
  static const void* const kHandlers[] = {
      &&finish,    &&call_builtin, &&call_quiet,      &&call_definition, &&call_other,  &&jump,          &&loop_next,
      &&test,      &&loop_start,   &&loop_test,       &&loop_back,   &&text,          &&simple_number, &&var_number,
      &&rich_number, &&refuse,     &&past_end};
  static_assert(sizeof kHandlers / sizeof kHandlers[0] == static_cast<std::size_t>(Step::past_end) + 1);

  CodeBlock* block = nullptr;
  const CodeStep* ip = nullptr;     // the step to run
  CodeStep loose;                   // a position outside every block runs no code
  std::int32_t rsp = returnstackptr;
  std::int32_t sp = simplestkptr;
  std::int32_t level = 0;  // definitions entered from this run
  Addr resume_position = 0;  // where a return or a routine said to go on
  auto enter_block = [&](CodeBlock* b, std::uint32_t index) {
    block = b;
    keep_checked(*b);
    ip = b->steps.get() + index;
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
    loose.step = w == finishaddress ? Step::finish : Step::refuse;
    loose.arg = static_cast<std::int32_t>(w);
    block = nullptr;
    ip = &loose;
  };
  // A loop's counter is the top cell of the raised window.
  auto step_counter = [&] {
    auto& counter = simplestk[static_cast<std::size_t>(sp + kWindow)];
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
  };
  // Runs the routine of the current step's cell as every call from compiled
  // code runs: its position on the return stack, the window raised, the
  // instruction pointer at `field`; gives the position.
  auto run_routine = [&](Addr field) {
    const Addr from = ip->position;
    returnstack[static_cast<std::size_t>(++rsp)] = from;
    returnstackptr = rsp;
    simplestkptr = sp + kWindow;
    performingaddress = field;
    ip->routine();
    rsp = returnstackptr;
    sp = lowered(simplestkptr);
    // The steps are decoded again in place, so `ip` stays good.
    if (block && !block->is_current()) check_code_block(*block);
    return from;
  };

#define KORVA_NEXT_STEP goto* kHandlers[static_cast<std::size_t>(ip->step)]
// Every taken jump first looks whether a position of 0 was written from
// outside (a watchdog ending a runaway program): a loop that calls no routine
// stops there as the executor stops anywhere else.
#define KORVA_JUMP_TO(target)                                                                        \
  do {                                                                                              \
    if (*static_cast<const volatile Addr*>(&performingaddress) == 0) goto stopped;                  \
    ip = (target);                                                                                  \
    KORVA_NEXT_STEP;                                                                                \
  } while (false)
// Every step stops the run when the stacks have no room for one more call.
#define KORVA_ROOM_CHECK \
  if (rsp >= kReturnMax || sp > kSimpleMax - kWindow) goto too_deep_here

  resume_at(position);
  KORVA_NEXT_STEP;

finish : {
  if (rsp < 1) {
    rsp = 0;
    goto stopped;
  }
  const auto r = static_cast<std::size_t>(rsp);
  const Addr entry = returnstack[r];
  const ReturnNote& note = return_notes[r];
  --rsp;
  if (level == 0) {
    performingaddress = entry + 4;
    returnstackptr = rsp;
    simplestkptr = sp;
    return;
  }
  --level;
  sp = lowered(sp);
  if (note.entry == entry && note.block && note.block->is_current()) {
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
  returnstack[r] = from;
  return_notes[r] = ReturnNote{from, block, ip + 1};
  sp += kWindow;
  ++level;
  enter_block(ip->callee, 2);  // the cell behind the code field
  KORVA_NEXT_STEP;
}
call_builtin : {
  KORVA_ROOM_CHECK;
  const Addr from = run_routine(static_cast<Addr>(ip->arg) + 4);
  if (performingaddress == 0) goto stopped;
  // Back to the caller through the top entry, as every built-in returns.
  if (rsp < 1) {
    rsp = 0;
    goto stopped;
  }
  const Addr entry = returnstack[static_cast<std::size_t>(rsp--)];
  if (entry == from) {
    ++ip;
    KORVA_NEXT_STEP;
  }
  resume_position = entry + 4;
  goto resume_or_stop;
}
call_quiet:
  // Nothing but the value stacks can see the call: only the window is raised.
  KORVA_ROOM_CHECK;
  simplestkptr = sp + kWindow;
  ip->routine();
  sp = lowered(simplestkptr);
  if (!block->is_current()) check_code_block(*block);  // a text it changed may lie on code
  ++ip;
  KORVA_NEXT_STEP;
call_other : {
  KORVA_ROOM_CHECK;
  const Addr from = run_routine(static_cast<Addr>(ip->arg));
  resume_position = performingaddress;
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
  KORVA_ROOM_CHECK;
jump_with_room:
  if (!ip->to) goto jump_refused;
  KORVA_JUMP_TO(ip->to);
loop_next:
  KORVA_ROOM_CHECK;
  step_counter();
  goto jump_with_room;
loop_test:
  KORVA_ROOM_CHECK;
loop_test_with_room : {
  // The window keeps the depth at 11 or more: limit and counter are there.
  const auto top = static_cast<std::size_t>(sp + kWindow);
  if (simplestk[top - 1] >= simplestk[top]) {
    ip += 2;
    KORVA_NEXT_STEP;
  }
  sp = lowered(sp + kWindow - 2);
  if (!ip->to) goto jump_refused;
  KORVA_JUMP_TO(ip->to);
}
loop_back:
  // The counter steps, then the loop's test runs at once (the room is the same).
  KORVA_ROOM_CHECK;
  step_counter();
  if (*static_cast<const volatile Addr*>(&performingaddress) == 0) goto stopped;
  ip = ip->to;
  goto loop_test_with_room;
loop_start : {
  KORVA_ROOM_CHECK;
  if (morenow <= 0) {
    returnstackptr = rsp;
    simplestkptr = sp;
    no_loop_limit();
    return;
  }
  const std::int32_t limit = fromstk();
  const std::int32_t top = sp + kWindow;
  if (top + 2 > kSimpleMax) goto too_deep_here;
  simplestk[static_cast<std::size_t>(top + 1)] = limit;
  simplestk[static_cast<std::size_t>(top + 2)] = 1;
  sp += 2;
  ++ip;
  KORVA_NEXT_STEP;
}
test:
  KORVA_ROOM_CHECK;
  if (take_flag()) {
    ip += 2;
    KORVA_NEXT_STEP;
  }
  if (!ip->to) goto jump_refused;
  KORVA_JUMP_TO(ip->to);
text:
  KORVA_ROOM_CHECK;
  push_granule_text(block->texts.data() + ip->text.start);
  ip += ip->arg;
  KORVA_NEXT_STEP;
simple_number:
  KORVA_ROOM_CHECK;
  if (sp + kWindow < kSimpleMax) {
    simplestk[static_cast<std::size_t>(sp + kWindow + 1)] = ip->arg;
    ++sp;
  }
  ip += 2;
  KORVA_NEXT_STEP;
var_number:
  KORVA_ROOM_CHECK;
  var_push(ip->arg);
  ip += 2;
  KORVA_NEXT_STEP;
rich_number:
  KORVA_ROOM_CHECK;
  rich_push(ip->real);
  ip += 3;
  KORVA_NEXT_STEP;
refuse:
  returnstackptr = rsp;
  simplestkptr = sp;
  refuse_to_run(static_cast<Addr>(ip->arg));
  return;
past_end:
  returnstackptr = rsp;
  simplestkptr = sp;
  ran_past_end();
  return;

#undef KORVA_ROOM_CHECK
#undef KORVA_JUMP_TO
#undef KORVA_NEXT_STEP

too_deep_here:
  returnstackptr = rsp;
  simplestkptr = sp;
  too_deep();
  return;
jump_refused:
  returnstackptr = rsp;
  simplestkptr = sp;
  jump_not_taken();
  return;
stopped:
  // Every level entered from this run ends, each lowering the window it had.
  performingaddress = 0;
  returnstackptr = rsp;
  simplestkptr = sp - kWindow * level > 0 ? sp - kWindow * level : 0;
}

}  // namespace

Step primitive_step(Routine r) {
  if (r == lovers_jump) return Step::jump;
  if (r == lovers_next) return Step::loop_next;
  if (r == lovers_maybe) return Step::test;
  if (r == lovers_for1) return Step::loop_start;
  if (r == lovers_for2) return Step::loop_test;
  if (r == lovers_text) return Step::text;
  if (r == lovers_simple_num) return Step::simple_number;
  if (r == lovers_var_num) return Step::var_number;
  if (r == lovers_rich_num) return Step::rich_number;
  return Step::call_other;
}

void forget_return_blocks() { return_notes.fill(ReturnNote{}); }

void finishprocedure() {}

void resume_caller() {
  if (returnstackptr < 1) {
    performingaddress = 0;
    returnstackptr = 0;
    return;
  }
  performingaddress = returnstack[static_cast<std::size_t>(returnstackptr)] + 4;
  --returnstackptr;
}

void startprocedure() { run_threaded(performingaddress + 4); }

void startprocedure_primitive() {
  performingaddress += 4;
  if (const Routine r = routine_at(lang::rd32(performingaddress))) r();
  if (performingaddress == 0) return;
  resume_caller();
}

void varprocedure_primitive() {
  var_push(lang::rd32(performingaddress + 4));
  resume_caller();
}

void stkvarprocedure_primitive() {
  tostk(lang::rd32(performingaddress + 4));
  resume_caller();
}

void make_executor_cells() {
  if (finishaddress) return;
  startaddress = routine_number(startprocedure);
  start_proc_prim = routine_number(startprocedure_primitive);
  var_proc_prim = routine_number(varprocedure_primitive);
  stkvar_proc_prim = routine_number(stkvarprocedure_primitive);
  finishaddress = make_cell(finishprocedure);
  a_finishfunction = lang::alloc_zeroed(8);
  lang::wr32(a_finishfunction, static_cast<std::int32_t>(finishaddress));
  register_code_block(a_finishfunction, 8);
  condomsaregood = make_cell(lovers_jump);
  lovers_maybe_func = make_cell(lovers_maybe);
  lovers_onwards_func = make_cell(lovers_maybe);
  lovers_for1_func = make_cell(lovers_for1);
  lovers_for2_func = make_cell(lovers_for2);
  lovers_next_func = make_cell(lovers_next);
  lovers_number_func = make_cell(lovers_text);
  lovers_string_func = make_cell(lovers_text);
  lovers_rich_num_func = make_cell(lovers_rich_num);
  lovers_simple_num_func = make_cell(lovers_simple_num);
  lovers_var_num_func = make_cell(lovers_var_num);
}

bool holds_routine_number(Addr cell) { return routine_at(lang::rd32(cell)) != nullptr; }

void run_code_field(Addr cf) {
  performingaddress = cf;
  returnstackptr = 1;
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
  if (returnstackptr >= kReturnMax) {
    too_deep();
    return;
  }
  returnstack[static_cast<std::size_t>(++returnstackptr)] = performingaddress;
  performingaddress = cf;
  r();
  if (performingaddress != 0) performingaddress -= 4;
}

}  // namespace korva
