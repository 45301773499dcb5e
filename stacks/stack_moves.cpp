// Moves of one value between the simple, var, rich, main and return stacks.
// A move checks its source first and the room on its destination second; with
// either missing, both stacks stay as they were.
#include <cstdint>

#include "core/executor.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

template <typename From, typename To, typename Convert>
void move(From from, To to, Convert convert) {
  if (!from.has(1) || !to.room(1)) return;
  to.push(convert(from.item(1)));
  from.drop();
}

std::int32_t same(std::int32_t v) { return v; }

// A return-stack entry is resumed at entry + 4. One that does not lead back
// into live compiled code becomes the entry whose resume is 0, the
// executor's stop, so no code ever runs at an arbitrary position.
Addr resumable(Addr entry) {
  constexpr Addr kStop = static_cast<Addr>(0) - 4u;
  return inside_live_code(entry + 4) ? entry : kStop;
}
double widen(std::int32_t v) { return static_cast<double>(v); }

}  // namespace

void word_simpletovar() { move(simple_stack(), var_stack(), same); }
void word_vartosimple() { move(var_stack(), simple_stack(), same); }
void word_simpletorich() { move(simple_stack(), rich_stack(), widen); }
void word_vartorich() { move(var_stack(), rich_stack(), widen); }
void word_richtosimple() { move(rich_stack(), simple_stack(), to_int32); }
void word_richtovar() { move(rich_stack(), var_stack(), to_int32); }

void word_richtostk() {
  if (!rich_has(1) || main_depth >= kMainMax) return;
  push_real(rich_cells[static_cast<std::size_t>(rich_depth)]);
  --rich_depth;
}

// The built-in runner resumes at once at the pushed value + 4; a value that
// leads nowhere into live code stops the running definitions instead.
void word_simpletoreturn() {
  if (!simple_has(1) || return_depth < 0 || return_depth >= kReturnMax) return;
  const auto value = static_cast<Addr>(simple_cells[static_cast<std::size_t>(simple_depth)]);
  return_cells[static_cast<std::size_t>(++return_depth)] = resumable(value);
  --simple_depth;
}

// Takes the entry the executor pushed for this word's own cell. The runner
// then resumes the entry below it, which is no program position when the
// word runs at the prompt or in a definition run from there: such an entry
// is turned into the stop, and the return stack never goes below empty.
void word_returntosimple() {
  if (return_depth < 1 || !simple_stack().room(1)) return;
  simple_push(static_cast<std::int32_t>(return_cells[static_cast<std::size_t>(return_depth)]));
  --return_depth;
  if (return_depth >= 1) {
    Addr& below = return_cells[static_cast<std::size_t>(return_depth)];
    below = resumable(below);
  }
}

}  // namespace korva
