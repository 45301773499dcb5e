// Words of the simple stack: copies and reorders, integer arithmetic with its
// own operand order (subs and divs take the top as the left operand), and the
// in-place words of one operand, which test no depth: on an empty stack
// they change cell 0, the cell below the first item, and the depth stays 0.
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"

namespace korva {

namespace {

// ( a b -- result ): b is the top, a the item below it.
template <typename Op>
void on_two(Op op) {
  auto s = simple_stack();
  if (!s.has(2)) return;
  const std::int32_t b = s.item(1);
  const std::int32_t a = s.item(2);
  s.drop();
  s.top() = op(a, b);
}

// Words that test nothing change the top cell, which is cell 0 when empty.
template <typename Op>
void on_top_cell(Op op) {
  auto s = simple_stack();
  s.top() = op(s.top());
}

}  // namespace

void word_ones() { simple_stack().copy_top(1); }
void word_twos() { simple_stack().copy_top(2); }
void word_threes() { simple_stack().copy_top(3); }
void word_fours() { simple_stack().copy_top(4); }
void word_fives() { simple_stack().copy_top(5); }
void word_sixs() { simple_stack().copy_top(6); }

void word_bridges() { simple_stack().copy_item(2); }
void word_tantras() { simple_stack().copy_item(3); }
void word_yantras() { simple_stack().copy_item(4); }
void word_mantras() { simple_stack().copy_item(5); }
void word_dhyanas() { simple_stack().copy_item(6); }
void word_purushas() { simple_stack().copy_item(7); }
void word_nirvanas() { simple_stack().copy_item(8); }

void word_switchs() { simple_stack().swap_top(); }
void word_angels() { simple_stack().select(3); }
void word_rms() { simple_stack().drop(); }
void word_freshsimple() { simple_depth = 0; }

void word_picks() { simple_stack().pick_from_main(); }
void word_selects() { simple_stack().select_from_main(); }
void word_removes() { simple_stack().remove_from_main(); }

void word_adds() {
  on_two([](std::int32_t a, std::int32_t b) { return wrap_add(a, b); });
}
void word_subs() {
  on_two([](std::int32_t a, std::int32_t b) { return wrap_sub(b, a); });
}
void word_muls() {
  on_two([](std::int32_t a, std::int32_t b) { return wrap_mul(a, b); });
}
void word_divs() {
  on_two([](std::int32_t a, std::int32_t b) { return dos_div(b, a); });
}
void word_mods() {
  on_two([](std::int32_t a, std::int32_t b) { return dos_mod(a, b); });
}
void word_bitslefts() {
  on_two([](std::int32_t a, std::int32_t b) { return shl32(a, b); });
}
void word_bitsrights() {
  on_two([](std::int32_t a, std::int32_t b) { return sar32(a, b); });
}

void word_negates() {
  if (simple_has(1)) on_top_cell(wrap_neg);
}
void word_abss() {
  if (simple_has(1)) on_top_cell(wrap_abs);
}
void word_incs() {
  on_top_cell([](std::int32_t a) { return wrap_add(a, 1); });
}
void word_inc4s() {
  on_top_cell([](std::int32_t a) { return wrap_add(a, 4); });
}
void word_decs() {
  on_top_cell([](std::int32_t a) { return wrap_sub(a, 1); });
}
void word_dec4s() {
  on_top_cell([](std::int32_t a) { return wrap_sub(a, 4); });
}
void word_twices() {
  on_top_cell([](std::int32_t a) { return wrap_mul(a, 2); });
}
void word_squares() {
  on_top_cell([](std::int32_t a) { return wrap_mul(a, a); });
}
void word_hundreths() {
  on_top_cell([](std::int32_t a) { return wrap_mul(a, 100); });
}

}  // namespace korva
