// Picture files: 40000 bytes, the cells row by row with no header. They are
// read into a buffer or an integer matrix of 200 rows of at least 200
// elements, and written from either. A short file fills the cells past its
// end with 255. A file that cannot be opened (missing, a folder) or read, a
// matrix of another shape, or a target that would reach a block the
// environment runs on, leaves everything as it was and gives the failing
// flag; a file that cannot be written leaves any older one whole.
#include <string>

#include "core/word_routines.hpp"
#include "dos/file_slots.hpp"
#include "graphics/picture_buffer.hpp"
#include "graphics/picture_files.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/matrix_frame.hpp"

namespace korva {

namespace {

using picture::kCells;
using picture::kSide;

// What a cell past the end of a short file reads.
constexpr std::uint8_t kPastTheEnd = 255;

// Pops ( filename target ): the target's address, and the name as it stands.
Addr pop_name_and_target(std::string& name) {
  const Addr target = as_addr(pop_int());
  name = pop_file_name();
  return target;
}

// True when the matrix holds at least 200 rows of at least 200 elements.
bool picture_shaped(Addr matrix) {
  if (matrix_walk::rows_of(matrix) < kSide) return false;
  for (int r = 1; r <= kSide; ++r)
    if (matrix_walk::columns_of(matrix, r) < kSide) return false;
  return true;
}

// True when a picture may be written into the matrix: picture-shaped, and
// no row reaches a block the environment runs on.
bool picture_target(Addr matrix) {
  if (!picture_shaped(matrix)) return false;
  for (int r = 1; r <= kSide; ++r)
    if (reaches_environment_block(as_addr(array_cell(matrix, r)), (kSide + 1) * 4)) return false;
  return true;
}

// Element (r, c) of a picture-shaped matrix for cell offset i.
std::int64_t row_of(std::size_t i) { return static_cast<std::int64_t>(i / kSide) + 1; }
std::int64_t column_of(std::size_t i) { return static_cast<std::int64_t>(i % kSide) + 1; }

}  // namespace

// ( filename sector -- 1|0 )
void word_qvp_minus_file_minus_to_minus_ram_minus_sector() {
  if (!main_has(2)) return;
  std::string name;
  std::uint8_t* cells = picture::writable_cells_at(pop_name_and_target(name));
  const auto bytes = cells ? picture::read_padded(name, kCells, kPastTheEnd) : std::nullopt;
  if (bytes) std::copy(bytes->begin(), bytes->end(), cells);
  push_int(bytes ? 1 : 0);
}

// ( filename sector -- y|n )
void word_ram_minus_sector_minus_to_minus_qvp_minus_file() {
  if (!main_has(2)) return;
  std::string name;
  const std::uint8_t* cells = picture::cells_at(pop_name_and_target(name));
  push_flag(cells && picture::replace_file(name, std::vector<std::uint8_t>(cells, cells + kCells)));
}

// ( filename matrix -- 1|0 )
void word_qvpfile2pm() {
  if (!main_has(2)) return;
  std::string name;
  const Addr matrix = pop_name_and_target(name);
  const auto bytes = picture_target(matrix) ? picture::read_padded(name, kCells, kPastTheEnd) : std::nullopt;
  if (bytes)
    for (std::size_t i = 0; i < kCells; ++i) set_matrix_cell(matrix, row_of(i), column_of(i), (*bytes)[i]);
  push_int(bytes ? 1 : 0);
}

// ( filename matrix -- y|n )
void word_pm2qvpfile() {
  if (!main_has(2)) return;
  std::string name;
  const Addr matrix = pop_name_and_target(name);
  if (!picture_shaped(matrix)) {
    push_flag(false);
    return;
  }
  std::vector<std::uint8_t> bytes(kCells);
  for (std::size_t i = 0; i < kCells; ++i)
    bytes[i] = static_cast<std::uint8_t>(matrix_cell(matrix, row_of(i), column_of(i)));
  push_flag(picture::replace_file(name, bytes));
}

}  // namespace korva
