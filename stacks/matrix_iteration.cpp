// Words that run a given word on every non-zero cell of a matrix and store
// what it leaves. The walk lives in a var-stack frame and every slot is read
// afresh at each step, so the word run can read and steer it.
#include <algorithm>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/matrix_frame.hpp"

namespace korva {

namespace {

using namespace matrix_walk;

enum class Passing { main_stack, slot_value };

// True while `slot(k)` has not passed `last`, which is cut to `cap` (the
// cells in reach), so a steered or broken size never walks beyond its block.
bool before_end(std::int32_t k, std::int32_t last, std::int64_t cap) {
  return slot(k) <= std::min<std::int64_t>(last, cap);
}

Addr walked_matrix() { return as_addr(slot(kMatrix)); }

// Runs the word on one cell when it is not 0. The walk ends when the word
// aborted the run; the row is left when nothing came back on the main stack.
enum class Step { next, next_row, stop };
Step visit_cell(Passing passing) {
  const std::int32_t v = matrix_cell(walked_matrix(), slot(kRow), slot(kColumn));
  if (v == 0) return Step::next;
  if (passing == Passing::main_stack)
    push_int(v);
  else
    set_slot(kValue, v);
  if (!call_for_cell(as_addr(slot(kWord)))) return Step::stop;
  if (passing == Passing::main_stack) {
    if (!main_has(1)) return Step::next_row;
    const std::int32_t result = pop_int();
    set_matrix_cell(walked_matrix(), slot(kRow), slot(kColumn), result);
  } else {
    set_matrix_cell(walked_matrix(), slot(kRow), slot(kColumn), slot(kValue));
  }
  return Step::next;
}

// Walks the rows from slot 3 to slot 4.
void walk(Passing passing) {
  while (before_end(kRow, slot(kLastRow), Reach(walked_matrix()).last_cell())) {
    set_slot(kLastColumn, columns_of(walked_matrix(), slot(kRow)));
    set_slot(kColumn, 1);
    while (before_end(kColumn, slot(kLastColumn), Reach(as_addr(array_cell(walked_matrix(), slot(kRow)))).last_cell())) {
      const Step step = visit_cell(passing);
      if (step == Step::stop) return;
      if (step == Step::next_row) break;
      if (!advance(kColumn)) break;
    }
    if (!advance(kRow)) return;
  }
}

// ( xt matrix -- ): `fresh_rows` sets the rows to walk (all of them) unless
// the program has prepared them in the frame.
void iterate(Passing passing, bool fresh_rows) {
  if (!main_has(2)) return;
  const std::int32_t matrix = pop_int();
  const std::int32_t word = pop_int();
  const bool opened = fresh_rows ? open_var_frame(0) : open_var_frame_keep();
  if (!opened) return;
  set_slot(kMatrix, matrix);
  set_slot(kWord, word);
  if (matrix != 0 && word != 0) {
    if (fresh_rows) {
      set_slot(kLastRow, rows_of(as_addr(matrix)));
      set_slot(kRow, 1);
    }
    walk(passing);
  }
  close_var_frame();  // after an abort the stack is empty and this does nothing
}

}  // namespace

void word_forpm() { iterate(Passing::main_stack, true); }
void word_forvpm() { iterate(Passing::slot_value, true); }
void word_forvpm2() { iterate(Passing::slot_value, false); }

}  // namespace korva
