// Making and freeing picture buffers, reading one cell, and running a word
// over every cell. The walk keeps its place in a var-stack frame laid out as
// the matrix walk's, read afresh at every step, so the word run can read it
// and steer it; rows and columns past 200 are never visited.
#include <algorithm>

#include "core/word_routines.hpp"
#include "graphics/picture_buffer.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/matrix_frame.hpp"

namespace korva {

namespace {

using namespace matrix_walk;

constexpr std::int32_t kPicture = kMatrix;  // slot 1: the buffer's address

Reach walked_picture() { return Reach(as_addr(slot(kPicture))); }
std::int64_t walked_cell() { return picture::cell_offset(slot(kRow), slot(kColumn)); }

bool within(std::int32_t k, std::int32_t last) { return slot(k) <= std::min(last, picture::kSide); }

// Tells whether the walk may write the picture at an address: the cells it
// can reach there keep clear of the blocks the environment runs on. An
// answer holds until the frame names another picture or code changes.
class WritablePicture {
 public:
  bool operator()(Addr a) {
    if (!checked_ || a != address_ || lang::code_writes() != code_writes_) {
      const auto reach = static_cast<std::uint32_t>(std::min<std::uint64_t>(picture::kCells, Reach(a).size()));
      writable_ = !reaches_environment_block(a, reach);
      checked_ = true;
      address_ = a;
      code_writes_ = lang::code_writes();
    }
    return writable_;
  }

 private:
  bool checked_ = false;
  Addr address_ = 0;
  std::uint64_t code_writes_ = 0;
  bool writable_ = false;
};

enum class Step { next, stop, frame_gone };

// Runs the word for one cell.
Step visit_cell(bool skip_empty, WritablePicture& writable) {
  const std::uint8_t v = walked_picture().byte(walked_cell());
  if (skip_empty && v == 0) return Step::next;
  set_slot(kValue, v);
  if (!call_for_cell(as_addr(slot(kWord)))) return Step::frame_gone;  // or the run is ending
  // The word may have pointed the walk at another picture.
  if (!writable(as_addr(slot(kPicture)))) return Step::stop;
  walked_picture().set_byte(walked_cell(), static_cast<std::uint8_t>(slot(kValue)));
  return Step::next;
}

// The walk over rows and columns; false when the frame is gone.
bool walk_cells(bool skip_empty, WritablePicture& writable) {
  set_slot(kLastRow, picture::kSide);
  set_slot(kRow, 1);
  while (within(kRow, slot(kLastRow))) {
    set_slot(kLastColumn, picture::kSide);
    set_slot(kColumn, 1);
    while (within(kColumn, slot(kLastColumn))) {
      const Step step = visit_cell(skip_empty, writable);
      if (step != Step::next) return step == Step::stop;
      if (!advance(kColumn)) break;
    }
    if (!advance(kRow)) break;
  }
  return true;
}

// ( wordaddr sector -- )
void run_on_cells(bool skip_empty) {
  if (!main_has(2)) return;
  const std::int32_t sector = pop_int();
  const std::int32_t word = pop_int();
  if (!open_var_frame_keep()) return;
  set_slot(kPicture, sector);
  set_slot(kWord, word);
  // A picture that would reach the environment's own blocks is refused as
  // the address 0 is.
  WritablePicture writable;
  if (sector != 0 && word != 0 && writable(as_addr(sector)) && !walk_cells(skip_empty, writable)) return;
  close_var_frame();
}

}  // namespace

void word_ram_minus_sector_minus_enable() { push_int(static_cast<std::int32_t>(lang::alloc(picture::kBufferBytes))); }

void word_ram_minus_sector_minus_free() {
  if (!main_has(1)) return;
  release_program_block(as_addr(pop_int()));
}

// ( col row sector -- value )
void word_ge() {
  if (!main_has(3)) return;
  const Reach sector(as_addr(pop_int()));
  const std::int32_t row = pop_int();
  const std::int32_t column = pop_int();
  push_int(sector.byte(picture::cell_offset(row, column)));
}

void word_qvp_minus_force() { run_on_cells(false); }
void word_qvp_minus_force2() { run_on_cells(true); }

}  // namespace korva
