// Integer arithmetic on number texts: operands are read by the integer rule
// top first, the "%d" result takes the deepest operand's slot. Everything that
// may overflow goes through the wrapping helpers.
#include <cstdint>
#include <cstdlib>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/number_text.hpp"

namespace korva {

namespace {

using Unary = std::int32_t (*)(std::int32_t);
using Binary = std::int32_t (*)(std::int32_t, std::int32_t);

void unary(Unary op) {
  if (!main_has(1)) return;
  replace_top_int(op(top_int()));
}

void binary(Binary op) {
  if (!main_has(2)) return;
  const std::int32_t b = fromstk();
  replace_top_int(op(top_int(), b));
}

// ( x y k -- x OP k  y OP k )
void both(Binary op) {
  if (!main_has(3)) return;
  const std::int32_t k = fromstk();
  const std::int32_t y = fromstk();
  const std::int32_t x = fromstk();
  tostk(op(x, k));
  tostk(op(y, k));
}

template <std::int32_t N>
std::int32_t plus(std::int32_t a) {
  return wrap_add(a, N);
}
template <std::int32_t N>
std::int32_t times(std::int32_t a) {
  return wrap_mul(a, N);
}
template <std::int32_t Bits>
std::int32_t shifted_left(std::int32_t a) {
  return shl32(a, Bits);
}
template <std::int32_t Bits>
std::int32_t shifted_right(std::int32_t a) {
  return sar32(a, Bits);
}
template <std::int32_t N>
std::int32_t remainder_by(std::int32_t a) {
  return dos_mod(a, N);
}

std::int32_t square(std::int32_t a) { return wrap_mul(a, a); }
std::int32_t same(std::int32_t a) { return a; }
std::int32_t inc4th(std::int32_t a, std::int32_t b) { return wrap_add(a, wrap_mul(4, b)); }

}  // namespace

void VELTRAMONIadd() { binary(wrap_add); }
void VELTRAMONIsub() { binary(wrap_sub); }
void VELTRAMONImul() { binary(wrap_mul); }
void VELTRAMONIdiv() { binary(dos_div); }
void VELTRAMONImod() { binary(dos_mod); }
void VELTRAMONIinc4th() { binary(inc4th); }
void VELTRAMONIbitsleft() { binary(shl32); }
void VELTRAMONIbitsright() { binary(sar32); }

void VELTRAMONIinc() { unary(plus<1>); }
void VELTRAMONIinc4() { unary(plus<4>); }
void VELTRAMONIinc8() { unary(plus<8>); }
void VELTRAMONIinc12() { unary(plus<12>); }
void VELTRAMONIinc16() { unary(plus<16>); }
void VELTRAMONIinc20() { unary(plus<20>); }
void VELTRAMONIinc24() { unary(plus<24>); }
void VELTRAMONIinc28() { unary(plus<28>); }
void VELTRAMONIinc32() { unary(plus<32>); }
void VELTRAMONIinc36() { unary(plus<36>); }
void VELTRAMONIinc40() { unary(plus<40>); }
void VELTRAMONIinc44() { unary(plus<44>); }
void VELTRAMONIinc48() { unary(plus<48>); }
void VELTRAMONIadd4() { unary(plus<4>); }
void VELTRAMONIdec() { unary(plus<-1>); }
void VELTRAMONIdec4() { unary(plus<-4>); }
void VELTRAMONIsub4() { unary(plus<-4>); }
void VELTRAMONItwice() { unary(times<2>); }
void VELTRAMONIsquare() { unary(square); }
void VELTRAMONIhundreth() { unary(times<100>); }
void VELTRAMONInegate() { unary(wrap_neg); }
void VELTRAMONIsg() { VELTRAMONInegate(); }
void VELTRAMONIabs() { unary(wrap_abs); }
// Rewrites any text as the canonical "%d" form of the number it reads as.
void VELTRAMONIheal() { unary(same); }

void VELTRAMONImul2() { unary(shifted_left<1>); }
void VELTRAMONImul4() { unary(shifted_left<2>); }
void VELTRAMONImul8() { unary(shifted_left<3>); }
void VELTRAMONImul16() { unary(shifted_left<4>); }
void VELTRAMONImul8bt() { unary(shifted_left<8>); }
void VELTRAMONImul16bt() { unary(shifted_left<16>); }
void VELTRAMONIdiv2() { unary(shifted_right<1>); }
void VELTRAMONIdiv4() { unary(shifted_right<2>); }
void VELTRAMONIdiv8() { unary(shifted_right<3>); }
void VELTRAMONIdiv16() { unary(shifted_right<4>); }
void VELTRAMONIdiv8bt() { unary(shifted_right<8>); }
void VELTRAMONIdiv16bt() { unary(shifted_right<16>); }
void VELTRAMONImod2() { unary(remainder_by<2>); }
void VELTRAMONImod4() { unary(remainder_by<4>); }
void VELTRAMONImod8() { unary(remainder_by<8>); }
void VELTRAMONImod16() { unary(remainder_by<16>); }
void VELTRAMONImod8bt() { unary(remainder_by<256>); }
void VELTRAMONImod16bt() { unary(remainder_by<65536>); }

void VELTRAMONIbothadd() { both(wrap_add); }
void VELTRAMONIbothsub() { both(wrap_sub); }
void VELTRAMONIbothmul() { both(wrap_mul); }
void VELTRAMONIbothdiv() { both(dos_div); }
void VELTRAMONIbothmod() { both(dos_mod); }

// The runtime library's generator, seeded at start-up: 0 to 2147483647.
void VELTRAMONIrffg() { tostk(static_cast<std::int32_t>(std::rand() & 0x7FFFFFFF)); }

}  // namespace korva
