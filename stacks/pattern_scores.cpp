// Pattern scores: for each 7 x 7 block of a bank, the number of positions
// where the block and a 7 x 7 pattern both hold 1, written into one of four
// sections of a score row; and the distance between two score rows.
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

constexpr std::int32_t kSide = 7;
// Cells of the score compared by the distance: 32 to 1031.
constexpr std::int32_t kFirstScored = 32;
constexpr std::int32_t kLastScored = 1031;

// ( row nblocks scores bank pattern -- ): block b's count into cell
// `section` + b of the score row.
void store_scores(std::int32_t section) {
  if (!main_has(5)) return;
  const Addr pattern = as_addr(pop_int());
  const Addr bank = as_addr(pop_int());
  const Addr scores = as_addr(pop_int());
  const std::int32_t nblocks = pop_int();
  const std::int32_t row = pop_int();
  const Addr score_row = as_addr(array_cell(scores, row));
  const Reach scored(score_row);
  for (std::int64_t b = 1; b <= nblocks; ++b) {
    if (section + b > scored.last_cell()) break;  // the rest lies beyond the row
    std::int32_t count = 0;
    for (std::int32_t r = 1; r <= kSide; ++r)
      for (std::int32_t k = 1; k <= kSide; ++k)
        if (matrix_cell(pattern, r, k) == 1 && matrix_cell(bank, kSide * (b - 1) + r, k) == 1) ++count;
    scored.set_cell(section + b, count);
  }
}

}  // namespace

void word_mc_storeq1() { store_scores(31); }
void word_mc_storeq2() { store_scores(281); }
void word_mc_storeq3() { store_scores(531); }
void word_mc_storeq4() { store_scores(781); }

void word_mc_distinct() {
  if (!main_has(2)) return;
  const Reach b(as_addr(pop_int()));
  const Reach a(as_addr(pop_int()));
  std::int32_t d = 0;
  for (std::int32_t k = kFirstScored; k <= kLastScored; ++k) d = wrap_add(d, wrap_abs(wrap_sub(a.cell(k), b.cell(k))));
  push_int(d);
}

}  // namespace korva
