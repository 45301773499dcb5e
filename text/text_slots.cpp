#include "text/text_slots.hpp"

#include <cstring>

#include "core/state.hpp"

namespace korva {

void replace_item(std::int32_t k, const std::uint8_t* chars, std::size_t len) {
  if (k < 1 || k > main_depth) return;
  if (len > 255) len = 255;
  const std::uint32_t bytes = static_cast<std::uint32_t>(len) + 3;
  const std::int32_t slot = main_depth - k + 1;
  // A new text of the old block's small size goes into the old block: giving
  // it back and taking one of that size would hand out the same block.
  const Addr old = main_slot(slot);
  const std::uint32_t granules = lang::quick_block_granules(old);
  if (granules != 0 && granules == (bytes + 15) / 16) {
    std::uint8_t* p = lang::host(old, bytes - 1);
    std::memmove(p + 1, chars, len);
    p[0] = static_cast<std::uint8_t>(len);
    p[len + 1] = 0;
    return;
  }
  const Addr fresh = lang::alloc(bytes);
  if (fresh == 0) return;
  std::uint8_t* p = lang::new_block_host(fresh);
  p[0] = static_cast<std::uint8_t>(len);
  if (len) std::memmove(p + 1, chars, len);
  p[len + 1] = 0;
  lang::release(old);
  set_main_slot(slot, fresh);
}

}  // namespace korva
