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

template <typename Op>
void on_two(Op op) {
  auto s = rich_stack();
  if (!s.has(2)) return;
  const double b = s.item(1);
  const double a = s.item(2);
  s.drop();
  s.top() = op(a, b);
}

template <typename Op>
void on_top(Op op) {
  auto s = rich_stack();
  if (s.has(1)) s.top() = op(s.top());
}

template <typename Op>
void on_top_cell(Op op) {
  auto s = rich_stack();
  s.top() = op(s.top());
}

// A zero divisor counts as 1 in the reciprocal words.
double reciprocal(double b) { return 1.0 / (b == 0.0 ? 1.0 : b); }

}  // namespace

void VELTRAMONIoner() { rich_stack().copy_top(1); }
void VELTRAMONItwor() { rich_stack().copy_top(2); }
void VELTRAMONIthreer() { rich_stack().copy_top(3); }
void VELTRAMONIfourr() { rich_stack().copy_top(4); }
void VELTRAMONIfiver() { rich_stack().copy_top(5); }
void VELTRAMONIsixr() { rich_stack().copy_top(6); }

void VELTRAMONIbridger() { rich_stack().copy_item(2); }
void VELTRAMONItantrar() { rich_stack().copy_item(3); }
void VELTRAMONIyantrar() { rich_stack().copy_item(4); }
void VELTRAMONImantrar() { rich_stack().copy_item(5); }
void VELTRAMONIdhyanar() { rich_stack().copy_item(6); }
void VELTRAMONIpurushar() { rich_stack().copy_item(7); }
void VELTRAMONInirvanar() { rich_stack().copy_item(8); }

void VELTRAMONIswitchr() { rich_stack().swap_top(); }
void VELTRAMONIangelr() { rich_stack().select(3); }
void VELTRAMONIrmr() { rich_stack().drop(); }

void VELTRAMONIpickr() { rich_stack().pick_from_main(); }
void VELTRAMONIremover() { rich_stack().remove_from_main(); }
// On an empty rich stack the index stays on the main stack.
void VELTRAMONIselectr() {
  if (rich_has(1)) rich_stack().select_from_main();
}

void VELTRAMONI_signplus_r() { on_two([](double a, double b) { return a + b; }); }
void VELTRAMONI_signminus_r() { on_two([](double a, double b) { return a - b; }); }
void VELTRAMONI_signstar_r() { on_two([](double a, double b) { return a * b; }); }
void VELTRAMONI_signbackslash_r() { on_two([](double a, double b) { return a * reciprocal(b); }); }
void VELTRAMONIpowerr() { on_two([](double a, double b) { return std::pow(a, b); }); }
void VELTRAMONIarctan2r() { on_two([](double y, double x) { return std::atan2(y, x); }); }

void VELTRAMONInegater() { on_top([](double x) { return -x; }); }
void VELTRAMONIsqrtr() { on_top([](double x) { return std::sqrt(x); }); }
void VELTRAMONIsinr() { on_top([](double x) { return std::sin(x); }); }
void VELTRAMONIcosr() { on_top([](double x) { return std::cos(x); }); }
// The cotangent, as programs have always received it.
void VELTRAMONItanr() { on_top([](double x) { return std::cos(x) * reciprocal(std::sin(x)); }); }
void VELTRAMONIarcsinr() { on_top([](double x) { return std::atan2(x, std::sqrt(1.0 - x * x)); }); }
void VELTRAMONIarccosr() { on_top([](double x) { return std::atan2(std::sqrt(1.0 - x * x), x); }); }
void VELTRAMONIarctanr() { on_top([](double x) { return std::atan2(x, 1.0); }); }
void VELTRAMONIexpr() { on_top([](double x) { return std::exp(x); }); }
void VELTRAMONIlogr() { on_top([](double x) { return std::log(x); }); }
void VELTRAMONIlog10r() { on_top([](double x) { return std::log10(x); }); }
void VELTRAMONIlog2r() { on_top([](double x) { return std::log2(x); }); }
void VELTRAMONIlog1pr() { on_top([](double x) { return std::log1p(x); }); }

void VELTRAMONIincr() { on_top_cell([](double x) { return x + 1.0; }); }
void VELTRAMONIinc4r() { on_top_cell([](double x) { return x + 4.0; }); }
void VELTRAMONIdecr() { on_top_cell([](double x) { return x - 1.0; }); }
void VELTRAMONIdec4r() { on_top_cell([](double x) { return x - 4.0; }); }
void VELTRAMONItwicer() { on_top_cell([](double x) { return x * 2.0; }); }
void VELTRAMONIsquarer() { on_top_cell([](double x) { return x * x; }); }
void VELTRAMONIhundrethr() { on_top_cell([](double x) { return x * 100.0; }); }
void VELTRAMONIfloorr() { on_top_cell([](double x) { return std::floor(x); }); }
// Not 0.5: the slightly larger constant rounds 0.4999999996 up.
void VELTRAMONIroundr() { on_top_cell([](double x) { return std::floor(x + 0.5000000005); }); }
void VELTRAMONIabsr() { on_top_cell([](double x) { return static_cast<double>(wrap_abs(to_int32(x))); }); }

}  // namespace korva
