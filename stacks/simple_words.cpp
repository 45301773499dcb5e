// Words of the simple stack: copies and reorders, integer arithmetic with its
// own operand order (subs and divs take the top as the left operand), and the
// in-place words that, like the original, act on cell 0 of an empty stack.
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

void VELTRAMONIones() { simple_stack().copy_top(1); }
void VELTRAMONItwos() { simple_stack().copy_top(2); }
void VELTRAMONIthrees() { simple_stack().copy_top(3); }
void VELTRAMONIfours() { simple_stack().copy_top(4); }
void VELTRAMONIfives() { simple_stack().copy_top(5); }
void VELTRAMONIsixs() { simple_stack().copy_top(6); }

void VELTRAMONIbridges() { simple_stack().copy_item(2); }
void VELTRAMONItantras() { simple_stack().copy_item(3); }
void VELTRAMONIyantras() { simple_stack().copy_item(4); }
void VELTRAMONImantras() { simple_stack().copy_item(5); }
void VELTRAMONIdhyanas() { simple_stack().copy_item(6); }
void VELTRAMONIpurushas() { simple_stack().copy_item(7); }
void VELTRAMONInirvanas() { simple_stack().copy_item(8); }

void VELTRAMONIswitchs() { simple_stack().swap_top(); }
void VELTRAMONIangels() { simple_stack().select(3); }
void VELTRAMONIrms() { simple_stack().drop(); }
void VELTRAMONIfreshsimple() { simple_depth = 0; }

void VELTRAMONIpicks() { simple_stack().pick_from_main(); }
void VELTRAMONIselects() { simple_stack().select_from_main(); }
void VELTRAMONIremoves() { simple_stack().remove_from_main(); }

void VELTRAMONIadds() { on_two([](std::int32_t a, std::int32_t b) { return wrap_add(a, b); }); }
void VELTRAMONIsubs() { on_two([](std::int32_t a, std::int32_t b) { return wrap_sub(b, a); }); }
void VELTRAMONImuls() { on_two([](std::int32_t a, std::int32_t b) { return wrap_mul(a, b); }); }
void VELTRAMONIdivs() { on_two([](std::int32_t a, std::int32_t b) { return dos_div(b, a); }); }
void VELTRAMONImods() { on_two([](std::int32_t a, std::int32_t b) { return dos_mod(a, b); }); }
void VELTRAMONIbitslefts() { on_two([](std::int32_t a, std::int32_t b) { return shl32(a, b); }); }
void VELTRAMONIbitsrights() { on_two([](std::int32_t a, std::int32_t b) { return sar32(a, b); }); }

void VELTRAMONInegates() {
  if (simple_has(1)) on_top_cell(wrap_neg);
}
void VELTRAMONIabss() {
  if (simple_has(1)) on_top_cell(wrap_abs);
}
void VELTRAMONIincs() { on_top_cell([](std::int32_t a) { return wrap_add(a, 1); }); }
void VELTRAMONIinc4s() { on_top_cell([](std::int32_t a) { return wrap_add(a, 4); }); }
void VELTRAMONIdecs() { on_top_cell([](std::int32_t a) { return wrap_sub(a, 1); }); }
void VELTRAMONIdec4s() { on_top_cell([](std::int32_t a) { return wrap_sub(a, 4); }); }
void VELTRAMONItwices() { on_top_cell([](std::int32_t a) { return wrap_mul(a, 2); }); }
void VELTRAMONIsquares() { on_top_cell([](std::int32_t a) { return wrap_mul(a, a); }); }
void VELTRAMONIhundreths() { on_top_cell([](std::int32_t a) { return wrap_mul(a, 100); }); }

}  // namespace korva
