// Words of the var stack: frames and their slots, copies and reorders,
// integer arithmetic, and the moves to and from the main stack. Words that
// pop items check for them first and do nothing when they are missing.
#include <cstdint>
#include <cstdlib>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"
#include "stacks/number_text.hpp"
#include "stacks/var_frames.hpp"

namespace korva {

namespace {

void read_slot(std::int32_t k) { tostk(var_slot(k)); }

void store_slot(std::int32_t k) {
  if (!main_has(1)) return;
  store_var_slot_deepening(k, 1);  // the stack deepens before the pop
  set_var_slot(k, fromstk());
}

void add_to_slot(std::int32_t k, std::int32_t d) {
  if (var_has(k)) set_var_slot(k, wrap_add(var_slot(k), d));
}

template <typename Op>
void on_top(Op op) {
  auto s = var_stack();
  if (s.has(1)) s.top() = op(s.top());
}

void to_main() {
  if (!var_has(1) || main_depth >= kMainMax) return;
  tostk(var_cells[static_cast<std::size_t>(var_depth)]);
  --var_depth;
}

void from_main() {
  if (!main_has(1) || !var_stack().room(1)) return;
  var_push(fromstk());
}

}  // namespace

void VELTRAMONIvlots() { open_var_frame_keep(); }
void VELTRAMONIvfree() { close_var_frame(); }
void VELTRAMONIfreev1_signdot_signdot_v11() { close_var_frame(); }
void VELTRAMONIpushv1_signdot_signdot_v11() {
  if (!main_has(1) || !var_stack().room(kFrameCells)) return;
  open_var_frame(fromstk());
}

#define KORVA_VAR_SLOT_WORDS(K)                       \
  void VELTRAMONIv##K() { read_slot(K); }             \
  void VELTRAMONItov##K() { store_slot(K); }          \
  void VELTRAMONIincv##K() { add_to_slot(K, 1); }     \
  void VELTRAMONIdecv##K() { add_to_slot(K, -1); }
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

void VELTRAMONI_signhash() { read_slot(1); }
void VELTRAMONI_signhash_signhash() { read_slot(2); }
void VELTRAMONI_signhash_signhash_signhash() { read_slot(3); }
void VELTRAMONI_signhash_signhash_signhash_signhash() { read_slot(4); }

void VELTRAMONIonev() { var_stack().copy_top(1); }
void VELTRAMONItwov() { var_stack().copy_top(2); }
void VELTRAMONIthreev() { var_stack().copy_top(3); }
void VELTRAMONIfourv() { var_stack().copy_top(4); }
void VELTRAMONIfivev() { var_stack().copy_top(5); }
void VELTRAMONIsixv() { var_stack().copy_top(6); }

void VELTRAMONIbridgev() { var_stack().copy_item(2); }
void VELTRAMONItantrav() { var_stack().copy_item(3); }
void VELTRAMONIyantrav() { var_stack().copy_item(4); }
void VELTRAMONImantrav() { var_stack().copy_item(5); }
void VELTRAMONIdhyanav() { var_stack().copy_item(6); }
void VELTRAMONIpurushav() { var_stack().copy_item(7); }
void VELTRAMONInirvanav() { var_stack().copy_item(8); }

void VELTRAMONIangelv() { var_stack().select(3); }
void VELTRAMONIswitchv() { var_stack().swap_top(); }
void VELTRAMONIrmv() { var_stack().drop(); }
void VELTRAMONIv_signgreater_signgreater() { VELTRAMONIrmv(); }
void VELTRAMONI_signamp_signamp() { VELTRAMONIrmv(); }

void VELTRAMONIpickv() { var_stack().pick_from_main(); }
void VELTRAMONIselectv() { var_stack().select_from_main(); }
void VELTRAMONIremovev() { var_stack().remove_from_main(); }

void VELTRAMONIaddv() {
  auto s = var_stack();
  if (!s.has(2)) return;
  const std::int32_t b = s.item(1);
  s.drop();
  s.top() = wrap_add(s.top(), b);
}
void VELTRAMONInegatev() { on_top(wrap_neg); }
void VELTRAMONIabsv() { on_top(wrap_abs); }
void VELTRAMONImul8btv() { on_top([](std::int32_t a) { return shl32(a, 8); }); }
void VELTRAMONImul16btv() { on_top([](std::int32_t a) { return shl32(a, 16); }); }
void VELTRAMONIdiv8btv() { on_top([](std::int32_t a) { return sar32(a, 8); }); }
void VELTRAMONIdiv16btv() { on_top([](std::int32_t a) { return sar32(a, 16); }); }

// 1..n for a positive n; any other top stays as it is.
void VELTRAMONIfastrffg() {
  on_top([](std::int32_t n) { return n > 0 ? std::rand() % n + 1 : n; });
}
void VELTRAMONIfr() { VELTRAMONIfastrffg(); }

void VELTRAMONIstktovar() { from_main(); }
void VELTRAMONI_signgreater_signgreater_v() { from_main(); }
void VELTRAMONI_signamp() { from_main(); }
void VELTRAMONIvartostk() { to_main(); }
void VELTRAMONIgetv() { to_main(); }

}  // namespace korva
