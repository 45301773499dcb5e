#include "stacks/fused_steps.hpp"

#include <cstring>

#include "core/state.hpp"
#include "stacks/arith.hpp"
#include "stacks/int_digits.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

void combine_top_ints(std::int32_t (*op)(std::int32_t, std::int32_t)) {
  if (main_depth >= 2) {
    // Two blocks of one granule each, as short texts have: both are read in
    // place, the top block goes back, and the digits go into the other one.
    const Addr top = main_slot(main_depth);
    const Addr below = main_slot(main_depth - 1);
    if (top != below && lang::quick_block_granules(top) == 1) {
      if (std::uint8_t* p = lang::granule_block_host(below)) {
        const std::int32_t b = read_int_text(text_for_reading(top));
        const std::int32_t a = read_int_text(p);
        lang::release(top);
        --main_depth;
        write_int_text(p, op(a, b));
        return;
      }
    }
  }
  const std::int32_t b = pop_int();
  replace_top_int(op(top_int(), b));
}

bool push_and_add_literal(const std::uint8_t* literal, std::int32_t value) {
  if (literal[0] > kShortTextMax || main_depth < 1 || main_depth >= kMainMax) return false;
  const Addr below = main_slot(main_depth);
  const Addr spare = lang::next_recycled_block(16);
  if (spare == 0 || spare == below) return false;
  std::uint8_t* p = lang::granule_block_host(below);
  if (!p) return false;
  // The literal's block would be handed out and given back at once: only its
  // bytes and the slot above the top keep a trace of it.
  std::memcpy(lang::new_block_host(spare), literal, 16);
  set_main_slot(main_depth + 1, spare);
  write_int_text(p, wrap_add(read_int_text(p), value));
  return true;
}

}  // namespace korva
