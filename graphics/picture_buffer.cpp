/*
 * Turns a buffer address into a host pointer after checking that 40000 bytes fit, with a stricter
 * check for writers.
 */
#include "graphics/picture_buffer.hpp"

#include "stacks/array_cells.hpp"

namespace korva::picture {

std::uint8_t* cells_at(lang::Addr a) {
  if (!Reach(a).fits(0, kCells)) return nullptr;
  return lang::host(a, kCells);
}

std::uint8_t* writable_cells_at(lang::Addr a) {
  if (!Reach(a).fits(0, kCells) || reaches_environment_block(a, kCells)) return nullptr;
  return lang::host(a, kCells);
}

}  // namespace korva::picture
