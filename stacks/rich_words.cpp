// Words of the rich stack of doubles: copies and reorders, arithmetic with the
// top as the right operand, rounding and the elementary functions. The words
// that test nothing change the top cell, cell 0 on an empty stack.
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"

namespace korva {

namespace {

// Both operands are read before the drop, which makes the deeper one's cell the top that takes the
// result. With fewer than two items nothing changes.
template <typename Op>
void on_two(Op op) {
  auto s = rich_stack();
  if (!s.has(2)) return;
  const double b = s.item(1);
  const double a = s.item(2);
  s.drop();
  s.top() = op(a, b);
}

// For words that must leave an empty stack untouched.
template <typename Op>
void on_top(Op op) {
  auto s = rich_stack();
  if (s.has(1)) s.top() = op(s.top());
}

// Leaves out the depth test of on_top, so moving a word between the two helpers changes what it
// does on an empty stack.
template <typename Op>
void on_top_cell(Op op) {
  auto s = rich_stack();
  s.top() = op(s.top());
}

// A zero divisor counts as 1 in the reciprocal words.
double reciprocal(double b) { return 1.0 / (b == 0.0 ? 1.0 : b); }

}  // namespace

void word_oner() { rich_stack().copy_top(1); }
void word_twor() { rich_stack().copy_top(2); }
void word_threer() { rich_stack().copy_top(3); }
void word_fourr() { rich_stack().copy_top(4); }
void word_fiver() { rich_stack().copy_top(5); }
void word_sixr() { rich_stack().copy_top(6); }

void word_bridger() { rich_stack().copy_item(2); }
void word_tantrar() { rich_stack().copy_item(3); }
void word_yantrar() { rich_stack().copy_item(4); }
void word_mantrar() { rich_stack().copy_item(5); }
void word_dhyanar() { rich_stack().copy_item(6); }
void word_purushar() { rich_stack().copy_item(7); }
void word_nirvanar() { rich_stack().copy_item(8); }

void word_switchr() { rich_stack().swap_top(); }
void word_angelr() { rich_stack().select(3); }
void word_rmr() { rich_stack().drop(); }

void word_pickr() { rich_stack().pick_from_main(); }
void word_remover() { rich_stack().remove_from_main(); }
// On an empty rich stack the index stays on the main stack.
void word_selectr() {
  if (rich_has(1)) rich_stack().select_from_main();
}

void word_plus_r() {
  on_two([](double a, double b) { return a + b; });
}
// 10 with 3 above it leaves 7.
void word_minus_r() {
  on_two([](double a, double b) { return a - b; });
}
void word_star_r() {
  on_two([](double a, double b) { return a * b; });
}
// Dividing 5 by 0 leaves 5. A divisor that is not a number is not replaced here, unlike in
// word_backslash, and carries into the result.
void word_backslash_r() {
  on_two([](double a, double b) { return a * reciprocal(b); });
}
// The exponent is on top: 2 with 10 above it gives 1024.
void word_powerr() {
  on_two([](double a, double b) { return std::pow(a, b); });
}
// The deeper item is y and the top is x, and both signs pick the quadrant: 1 with -1 above it
// gives three quarters of pi.
void word_arctan2r() {
  on_two([](double y, double x) { return std::atan2(y, x); });
}

void word_negater() {
  on_top([](double x) { return -x; });
}
// A negative operand leaves a NaN on the stack.
void word_sqrtr() {
  on_top([](double x) { return std::sqrt(x); });
}
void word_sinr() {
  on_top([](double x) { return std::sin(x); });
}
void word_cosr() {
  on_top([](double x) { return std::cos(x); });
}
// The cotangent, as programs have always received it.
void word_tanr() {
  // Where the sine is exactly 0 the reciprocal gives 1, so an operand of 0 yields 1 instead of
  // infinity.
  on_top([](double x) { return std::cos(x) * reciprocal(std::sin(x)); });
}
void word_arcsinr() {
  // At x = 1 the root is 0 and the two-argument form still gives half of pi, with no division by
  // zero. Beyond 1 in size the result is not a number.
  on_top([](double x) { return std::atan2(x, std::sqrt(1.0 - x * x)); });
}
void word_arccosr() {
  // Same arguments as the arc sine but swapped, which puts the angle between 0 and pi; -1 gives
  // pi.
  on_top([](double x) { return std::atan2(std::sqrt(1.0 - x * x), x); });
}
void word_arctanr() {
  on_top([](double x) { return std::atan2(x, 1.0); });
}
void word_expr() {
  on_top([](double x) { return std::exp(x); });
}
// Zero gives minus infinity and a negative operand gives a NaN; neither is caught here.
void word_logr() {
  on_top([](double x) { return std::log(x); });
}
void word_log10r() {
  on_top([](double x) { return std::log10(x); });
}
void word_log2r() {
  on_top([](double x) { return std::log2(x); });
}
// Keeps tiny operands that adding 1 first would round away: 1e-20 stays about 1e-20 instead of
// becoming 0.
void word_log1pr() {
  on_top([](double x) { return std::log1p(x); });
}

void word_incr() {
  on_top_cell([](double x) { return x + 1.0; });
}
void word_inc4r() {
  on_top_cell([](double x) { return x + 4.0; });
}
void word_decr() {
  on_top_cell([](double x) { return x - 1.0; });
}
void word_dec4r() {
  on_top_cell([](double x) { return x - 4.0; });
}
void word_twicer() {
  on_top_cell([](double x) { return x * 2.0; });
}
void word_squarer() {
  on_top_cell([](double x) { return x * x; });
}
void word_hundrethr() {
  on_top_cell([](double x) { return x * 100.0; });
}
// Rounds towards minus infinity, so -2.5 becomes -3.
void word_floorr() {
  on_top_cell([](double x) { return std::floor(x); });
}
// Not 0.5: the slightly larger constant rounds 0.4999999996 up.
void word_roundr() {
  // Halves go upwards for either sign: 2.5 becomes 3 and -2.5 becomes -2.
  on_top_cell([](double x) { return std::floor(x + 0.5000000005); });
}
void word_absr() {
  // The value passes through a 32-bit integer, so the result is a whole number and any fraction is
  // lost.
  on_top_cell([](double x) { return static_cast<double>(wrap_abs(to_int32(x))); });
}

}  // namespace korva
