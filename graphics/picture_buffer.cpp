#include "graphics/picture_buffer.hpp"

#include "stacks/array_cells.hpp"

namespace korva::picture {

std::uint8_t* cells_at(lang::Addr a) {
  if (!Reach(a).fits(0, kCells)) return nullptr;
  return lang::host(a, kCells);
}

}  // namespace korva::picture
