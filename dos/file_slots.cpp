/*
 * Moves file names from main-stack slots into stream_file_name and frees slots.
 */
#include "dos/file_slots.hpp"

#include "core/char_streams.hpp"
#include "core/state.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

bool stream_conversion_running = false;

void release_slot(std::int32_t slot) {
  const Addr block = main_slot(slot);
  if (block != 0) lang::release(block);
  // Address 0 marks the slot empty, so releasing it again frees nothing.
  set_main_slot(slot, 0);
}

std::string pop_file_name() {
  // Cleared first, so an empty stack leaves no earlier name behind.
  stream_file_name[0] = 0;
  if (!main_has(1)) return {};
  std::string name = remember_file_name(main_item(1));
  pop_free();
  return name;
}

std::string file_name_taken() {
  return std::string(reinterpret_cast<const char*>(stream_file_name + 1), stream_file_name[0]);
}

}  // namespace korva
