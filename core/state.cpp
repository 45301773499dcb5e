/*
 * Holds the interpreter's shared state: the value stacks with their depths, the flags that end a
 * run and the loader's settings. Flags use -1 for on and 0 for off. The main stack's slot table
 * lives in language memory and has to be allocated before use, while the other stacks are plain
 * arrays ready from the start.
 */
#include "core/state.hpp"

namespace korva {

Addr main_slot_table = 0;
std::int32_t main_depth = 0;
std::array<std::int32_t, kSimpleSlots> simple_cells{};
std::int32_t simple_depth = 0;
std::array<double, kRichSlots> rich_cells{};
std::int32_t rich_depth = 0;
std::array<std::int32_t, kVarSlots> var_cells{};
std::int32_t var_depth = 0;
std::array<Addr, kReturnSlots> return_cells{};
std::int32_t return_depth = 1;
std::array<std::int32_t, kModeCodeSlots> mode_code_cells{};
std::int32_t mode_code_depth = 0;

std::int32_t keep_running = -1;
std::int32_t end_into_menu = 0;
std::int32_t end_into_batch = 0;
std::int32_t end_into_restart = 0;

std::int32_t loader_echo = 0;
std::int32_t loader_fast = -1;
std::int32_t loader_pause_ms = 30;

std::int32_t comma_list_count = 0;

std::uint8_t* main_slot_cells = nullptr;

std::uint8_t* text_outside() {
  static std::uint8_t outside[kTextSpan];
  // Cleared on each call, so a length written through an earlier pointer does not linger; all
  // callers share this one buffer.
  outside[0] = 0;
  return outside;
}

bool simple_push(std::int32_t v) {
  if (simple_depth >= kSimpleMax) return false;
  // The depth is raised first, so the first push lands in cell 1 and the depth is the index of the
  // top. A full stack is left unchanged. The rich and var pushes work alike.
  simple_cells[static_cast<std::size_t>(++simple_depth)] = v;
  return true;
}

bool rich_push(double v) {
  if (rich_depth >= kRichMax) return false;
  rich_cells[static_cast<std::size_t>(++rich_depth)] = v;
  return true;
}

bool var_push(std::int32_t v) {
  if (var_depth >= kVarMax) return false;
  var_cells[static_cast<std::size_t>(++var_depth)] = v;
  return true;
}

void allocate_run_state() {
  // A second call keeps the existing table and only fetches its host pointer again.
  if (main_slot_table == 0) main_slot_table = lang::alloc_zeroed(4u * kMainSlots);
  main_slot_cells = lang::host(main_slot_table, 4u * kMainSlots);
}

}  // namespace korva
