// Words on integer arrays and matrices: making, filling, reading, writing,
// printing, cell arithmetic and freeing. Every index a program gives reaches
// only its own block (stacks/array_cells.hpp).
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

// One draw of the runtime library's generator, from 1 to range; 0 when the
// range is empty (no draw then).
std::int32_t draw_up_to(std::int32_t range) { return range > 0 ? std::rand() % range + 1 : 0; }

// A draw from lo to hi; bounds given the wrong way round are swapped.
std::int32_t draw_between(std::int32_t lo, std::int32_t hi) {
  if (lo > hi) std::swap(lo, hi);
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  return static_cast<std::int32_t>(lo + std::rand() % span);
}

// Runs `change(value)` on cells 1 to count, storing what it gives.
template <typename Change>
void each_element(Addr a, Change change) {
  const Reach r(a);
  const std::int32_t n = r.count();
  for (std::int32_t k = 1; k <= n; ++k) r.set_cell(k, change(r.cell(k)));
}

// ( k addr -- ): every element := change(element, k).
template <typename Change>
void factor_word(Change change) {
  if (!main_has(2)) return;
  const Addr a = as_addr(pop_int());
  const std::int32_t k = pop_int();
  each_element(a, [&](std::int32_t v) { return change(v, k); });
}

// ( j i addr -- ): exchanges cells i and j when `wanted(cell i, cell j)`.
template <typename Wanted>
void switch_word(Wanted wanted) {
  if (!main_has(3)) return;
  const Reach r(as_addr(pop_int()));
  const std::int32_t i = pop_int();
  const std::int32_t j = pop_int();
  const std::int32_t vi = r.cell(i), vj = r.cell(j);
  if (!wanted(vi, vj)) return;
  r.set_cell(i, vj);
  r.set_cell(j, vi);
}

// ( addr -- ): runs `act` on the array.
template <typename Act>
void on_array(Act act) {
  if (!main_has(1)) return;
  act(as_addr(pop_int()));
}

}  // namespace

void word_percent_make() {
  if (!main_has(1)) return;
  push_int(static_cast<std::int32_t>(new_array(pop_int())));
}

void word_percent_rffg() {
  if (!main_has(2)) return;
  const std::int32_t range = pop_int();
  const Addr a = new_array(pop_int());
  each_element(a, [&](std::int32_t) { return draw_up_to(range); });
  push_int(static_cast<std::int32_t>(a));
}

void word_percent_newrffg() {
  if (!main_has(2)) return;
  const std::int32_t range = pop_int();
  each_element(as_addr(pop_int()), [&](std::int32_t) { return draw_up_to(range); });
}

void word_percent_rffgrange() {
  if (!main_has(3)) return;
  const std::int32_t hi = pop_int();
  const std::int32_t lo = pop_int();
  each_element(as_addr(pop_int()), [&](std::int32_t) { return draw_between(lo, hi); });
}

void word_percent_empty() {
  on_array([](Addr a) { each_element(a, [](std::int32_t) { return 0; }); });
}

void word_percent_levelbeneath() {
  if (!main_has(2)) return;
  const std::int32_t k = pop_int();
  each_element(as_addr(pop_int()), [&](std::int32_t v) { return v < k ? 0 : v; });
}

void word_percent_reverse() {
  on_array([](Addr a) {
    const Reach r(a);
    const std::int32_t n = r.count();
    for (std::int32_t lo = 1, hi = n; lo < hi; ++lo, --hi) {
      const std::int32_t v = r.cell(lo);
      r.set_cell(lo, r.cell(hi));
      r.set_cell(hi, v);
    }
  });
}

void word_percent_see() {
  on_array([](Addr a) {
    const Reach r(a);
    const std::int32_t n = r.count();
    if (n == 0) return;
    console_printf("%d", r.cell(1));
    for (std::int32_t k = 2; k <= n; ++k) console_printf(", %d", r.cell(k));
    console_printf("\n");
  });
}

void word_percent_length() {
  on_array([](Addr a) { push_int(array_cell(a, 0)); });
}

void word_percent_get() {
  if (!main_has(2)) return;
  const Addr a = as_addr(pop_int());
  const std::int32_t i = pop_int();
  push_int(array_cell(a, i));
}

void word_percent_put() {
  if (!main_has(3)) return;
  const Addr a = as_addr(pop_int());
  const std::int32_t i = pop_int();
  set_array_cell(a, i, pop_int());
}

void word_percent_switch() {
  switch_word([](std::int32_t, std::int32_t) { return true; });
}

void word_percent_gtswitch() {
  switch_word([](std::int32_t vi, std::int32_t vj) { return vi < vj; });
}

void word_percent_factoradd() { factor_word(wrap_add); }
void word_percent_factorsub() { factor_word(wrap_sub); }
void word_percent_factormul() { factor_word(wrap_mul); }
void word_percent_factordiv() { factor_word(dos_div); }
void word_percent_factormod() { factor_word(dos_mod); }

void word_percent_free() { on_array(release_program_block); }

void word_gmatrix() {
  if (!main_has(3)) return;
  const Addr m = as_addr(pop_int());
  const std::int32_t i = pop_int();
  const std::int32_t j = pop_int();
  push_int(matrix_cell(m, i, j));
}
void word_gm() { word_gmatrix(); }

void word_pmatrix() {
  if (!main_has(4)) return;
  const Addr m = as_addr(pop_int());
  const std::int32_t i = pop_int();
  const std::int32_t j = pop_int();
  set_matrix_cell(m, i, j, pop_int());
}
void word_pm() { word_pmatrix(); }

}  // namespace korva
