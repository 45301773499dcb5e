#include "text/text_slots.hpp"

#include <cstring>

#include "core/state.hpp"

namespace korva {

void replace_item(std::int32_t k, const std::uint8_t* chars, std::size_t len) {
  if (k < 1 || k > morenow) return;
  if (len > 255) len = 255;
  const std::uint32_t bytes = static_cast<std::uint32_t>(len) + 3;
  const Addr fresh = lang::alloc(bytes);
  if (fresh == 0) return;
  std::uint8_t* p = lang::new_block_host(fresh);
  p[0] = static_cast<std::uint8_t>(len);
  if (len) std::memmove(p + 1, chars, len);
  p[len + 1] = 0;
  const std::int32_t slot = morenow - k + 1;
  lang::release(main_slot(slot));
  set_main_slot(slot, fresh);
}

}  // namespace korva
