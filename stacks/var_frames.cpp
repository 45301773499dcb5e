/*
 * Opens, closes and addresses frames through the depth and cells of the shared var stack. Nothing
 * on the stack marks where a frame began, so closes must match opens in reverse order. Slot access
 * tests the slot number and then the depth, except in the store that deepens the stack.
 */
#include "stacks/var_frames.hpp"

#include "core/state.hpp"
#include "stacks/cell_stack.hpp"

namespace korva {

namespace {
bool is_slot(std::int32_t k) { return k >= 1 && k <= kFrameCells; }
}  // namespace

bool open_var_frame(std::int32_t fill) {
  auto s = var_stack();
  if (!s.room(kFrameCells)) return false;
  for (std::int32_t i = 0; i < kFrameCells; ++i) s.push(fill);
  return true;
}

bool open_var_frame_keep() {
  if (!var_stack().room(kFrameCells)) return false;
  // Only the depth moves, which uncovers whatever the cells above the old top held.
  var_depth += kFrameCells;
  return true;
}

bool close_var_frame() { return var_stack().drop(kFrameCells); }

std::int32_t var_slot(std::int32_t k) {
  auto s = var_stack();
  return is_slot(k) && s.has(k) ? s.item(k) : 0;
}

void set_var_slot(std::int32_t k, std::int32_t v) {
  auto s = var_stack();
  if (is_slot(k) && s.has(k)) s.item(k) = v;
}

void store_var_slot_deepening(std::int32_t k, std::int32_t v) {
  if (is_slot(k)) var_stack().store_deepening(k, v);
}

ScopedVarFrame::ScopedVarFrame(std::int32_t fill)
    : opened_(open_var_frame(fill)) {}

ScopedVarFrame::~ScopedVarFrame() {
  if (opened_ && var_depth >= kFrameCells) close_var_frame();
}

}  // namespace korva
