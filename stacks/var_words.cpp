// Words of the var stack: frames and their slots, copies and reorders,
// integer arithmetic, and the moves to and from the main stack. Words that
// pop items check for them first and do nothing when they are missing.
#include <cstdint>
#include <cstdlib>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/var_frames.hpp"

namespace korva {

namespace {

// A slot below the bottom of the stack reads as 0 through var_slot, and that 0 is pushed like a
// real value.
void read_slot(std::int32_t k) { push_int(var_slot(k)); }

void store_slot(std::int32_t k) {
  if (!main_has(1)) return;
  // The 1 is a placeholder that the next line overwrites. With two items and k = 5, the items stay
  // slots 1 and 2, slots 3 and 4 become 1, and slot 5 gets the popped number.
  store_var_slot_deepening(k, 1);  // the stack deepens before the pop
  set_var_slot(k, pop_int());
}

void add_to_slot(std::int32_t k, std::int32_t d) {
  // Unlike store_slot, this never deepens the stack: a missing slot is left missing.
  if (var_has(k)) set_var_slot(k, wrap_add(var_slot(k), d));
}

template <typename Op>
void on_top(Op op) {
  auto s = var_stack();
  // The depth test keeps an empty stack's cell 0 out of reach of op.
  if (s.has(1)) s.top() = op(s.top());
}

void to_main() {
  // Both stacks are tested before either changes, so a full main stack leaves the value on the var
  // stack.
  if (!var_has(1) || main_depth >= kMainMax) return;
  push_int(var_cells[static_cast<std::size_t>(var_depth)]);
  --var_depth;
}

void from_main() {
  // Room is tested before the pop, since a number popped with nowhere to go would be lost.
  if (!main_has(1) || !var_stack().room(1)) return;
  var_push(pop_int());
}

}  // namespace

void word_vlots() { open_var_frame_keep(); }
void word_vfree() { close_var_frame(); }
void word_freev1_dot_dot_v11() { close_var_frame(); }
void word_pushv1_dot_dot_v11() {
  // open_var_frame tests the room too, but by then its argument is already popped; testing here
  // keeps the number on the main stack when the frame does not fit.
  if (!main_has(1) || !var_stack().room(kFrameCells)) return;
  open_var_frame(pop_int());
}

// K is both pasted into the names and passed as the slot number, so K = 3 defines word_v3,
// word_tov3, word_incv3 and word_decv3. It has to stay within 1..kFrameCells, as is_slot refuses
// other numbers.
#define KORVA_VAR_SLOT_WORDS(K)              \
  void word_v##K() { read_slot(K); }         \
  void word_tov##K() { store_slot(K); }      \
  void word_incv##K() { add_to_slot(K, 1); } \
  void word_decv##K() { add_to_slot(K, -1); }
KORVA_VAR_SLOT_WORDS(1)
KORVA_VAR_SLOT_WORDS(2)
KORVA_VAR_SLOT_WORDS(3)
KORVA_VAR_SLOT_WORDS(4)
KORVA_VAR_SLOT_WORDS(5)
KORVA_VAR_SLOT_WORDS(6)
KORVA_VAR_SLOT_WORDS(7)
KORVA_VAR_SLOT_WORDS(8)
KORVA_VAR_SLOT_WORDS(9)
KORVA_VAR_SLOT_WORDS(10)
KORVA_VAR_SLOT_WORDS(11)
#undef KORVA_VAR_SLOT_WORDS

void word_hash() { read_slot(1); }
void word_hash_hash() { read_slot(2); }
void word_hash_hash_hash() { read_slot(3); }
void word_hash_hash_hash_hash() { read_slot(4); }

void word_onev() { var_stack().copy_top(1); }
void word_twov() { var_stack().copy_top(2); }
void word_threev() { var_stack().copy_top(3); }
void word_fourv() { var_stack().copy_top(4); }
void word_fivev() { var_stack().copy_top(5); }
void word_sixv() { var_stack().copy_top(6); }

void word_bridgev() { var_stack().copy_item(2); }
void word_tantrav() { var_stack().copy_item(3); }
void word_yantrav() { var_stack().copy_item(4); }
void word_mantrav() { var_stack().copy_item(5); }
void word_dhyanav() { var_stack().copy_item(6); }
void word_purushav() { var_stack().copy_item(7); }
void word_nirvanav() { var_stack().copy_item(8); }

void word_angelv() { var_stack().select(3); }
void word_switchv() { var_stack().swap_top(); }
void word_rmv() { var_stack().drop(); }
void word_v_greater_greater() { word_rmv(); }
void word_amp_amp() { word_rmv(); }

void word_pickv() { var_stack().pick_from_main(); }
void word_selectv() { var_stack().select_from_main(); }
void word_removev() { var_stack().remove_from_main(); }

void word_addv() {
  auto s = var_stack();
  if (!s.has(2)) return;
  const std::int32_t b = s.item(1);
  // b is saved first because the drop makes the second item the top, which the sum then replaces:
  // 5 and 7 become a single 12.
  s.drop();
  s.top() = wrap_add(s.top(), b);
}
void word_negatev() { on_top(wrap_neg); }
void word_absv() { on_top(wrap_abs); }
void word_mul8btv() {
  on_top([](std::int32_t a) { return shl32(a, 8); });
}
void word_mul16btv() {
  on_top([](std::int32_t a) { return shl32(a, 16); });
}
void word_div8btv() {
  on_top([](std::int32_t a) { return sar32(a, 8); });
}
void word_div16btv() {
  on_top([](std::int32_t a) { return sar32(a, 16); });
}

// 1..n for a positive n; any other top stays as it is.
void word_fastrffg() {
  // The remainder lies in 0..n-1 and the 1 shifts it to 1..n: with n = 6, a rand() of 13 gives 2.
  // The test on n also keeps a zero from reaching the remainder, where it would be undefined.
  on_top([](std::int32_t n) { return n > 0 ? std::rand() % n + 1 : n; });
}
void word_fr() { word_fastrffg(); }

void word_stktovar() { from_main(); }
void word_greater_greater_v() { from_main(); }
void word_amp() { from_main(); }
void word_vartostk() { to_main(); }
void word_getv() { to_main(); }

}  // namespace korva
