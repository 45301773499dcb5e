#include "core/executor.hpp"

#include <cstring>
#include <map>

#include "core/abort.hpp"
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

std::map<Addr, Addr>& code_blocks() {  // start -> end (exclusive)
  static std::map<Addr, Addr> blocks;
  return blocks;
}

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

// A jump must land on a cell of the code block it was compiled in; an
// operand that was never patched (an unclosed flow word) stops the run
// instead.
bool same_block(Addr from, Addr to);

void jump(Addr from, Addr to) {
  if (same_block(from, to)) {
    performingaddress = to;
    return;
  }
  telln("  UNFINISHED FLOW WORDS: JUMP NOT TAKEN.  ");
  chichi();
}

Addr operand_base() {  // the position of the primitive's own cell
  return returnstack[static_cast<std::size_t>(returnstackptr)];
}

// Takes the primitive's cell position off the return stack.
Addr take_cell_position() {
  if (returnstackptr < 1) return 0;
  const Addr c = operand_base();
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
  const std::uint8_t* t = main_item(1);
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
    telln(" FOR// <<<<<<<<< THE PROGRAMMER WOULD DO NICE IN SUPPLYING A NUMBER ");
    chichi();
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

void lovers_for2() {
  const Addr c = take_cell_position();
  bool done = simplestkptr < 2;
  if (!done) {
    const std::int32_t limit = simplestk[static_cast<std::size_t>(simplestkptr - 1)];
    const std::int32_t counter = simplestk[static_cast<std::size_t>(simplestkptr)];
    done = limit < counter;
  }
  if (done) {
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
  return a;
}

}  // namespace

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

void startprocedure() {
  performingaddress += 4;
  for (;;) {
    if (performingaddress == 0) return;
    const Addr w = static_cast<Addr>(lang::rd32(performingaddress));
    if (w == finishaddress) {
      resume_caller();
      return;
    }
    const Routine r = routine_at(lang::rd32(w));
    if (!r) {
      refuse_to_run(w);
      return;
    }
    if (returnstackptr >= kReturnMax || simplestkptr > kSimpleMax - 11) {
      too_deep();
      return;
    }
    returnstack[static_cast<std::size_t>(++returnstackptr)] = performingaddress;
    performingaddress = w;
    simplestkptr += 11;
    r();
    simplestkptr -= 11;
    if (simplestkptr < 0) simplestkptr = 0;
  }
}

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

bool is_code_field(Addr cf) {
  if (!holds_routine_number(cf)) return false;
  return is_builtin_code_field(cf) || code_blocks().contains(cf - 4);
}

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

void register_code_block(Addr block, std::uint32_t bytes) { code_blocks()[block] = block + bytes; }

namespace {
// The block holding `position`, as [start, end); {0, 0} when none.
std::pair<Addr, Addr> last_block{0, 0};  // loops jump within one block

std::pair<Addr, Addr> block_of(Addr position) {
  auto& last = last_block;
  if (position >= last.first && position < last.second) return last;
  auto& blocks = code_blocks();
  auto it = blocks.upper_bound(position);
  if (it == blocks.begin()) return {0, 0};
  --it;
  if (position >= it->second) return {0, 0};
  last = {it->first, it->second};
  return last;
}

// The placeholders of unclosed flow words fail this whatever the block's
// size: 11111 and 1111 are no whole number of cells, and a forward jump's
// own address as an offset leads far out of any block.
bool same_block(Addr from, Addr to) {
  const auto b = block_of(from);
  return b.second != 0 && to >= b.first + 4 && to + 4 <= b.second && (to - b.first) % 4u == 0;
}
}  // namespace

bool inside_live_code(Addr position) { return block_of(position).second != 0; }

void unregister_code_block(Addr block) {
  code_blocks().erase(block);
  last_block = {0, 0};
}

std::vector<Addr> registered_code_blocks() {
  std::vector<Addr> starts;
  for (const auto& [start, end] : code_blocks()) starts.push_back(start);
  return starts;
}

}  // namespace korva
