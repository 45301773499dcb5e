// Integer arithmetic on number texts: operands are read by the integer rule
// top first, the "%d" result takes the deepest operand's slot. Everything that
// may overflow goes through the wrapping helpers.
#include <cstdint>
#include <cstdlib>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/fused_steps.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

using Unary = std::int32_t (*)(std::int32_t);
using Binary = std::int32_t (*)(std::int32_t, std::int32_t);

// Reads the top by the integer rule and writes the result over it, so the depth stays the same.
// Without the guard an empty stack would read as 0 and gain a new text.
void unary(Unary op) {
  if (!main_has(1)) return;
  replace_top_int(op(top_int()));
}

// combine_top_ints does not check the depth: with a lone 5, an add would pop it, read 0 from the
// emptied stack and push 5 again.
void binary(Binary op) {
  if (main_has(2)) combine_top_ints(op);
}

// ( x y k -- x OP k  y OP k )
void both(Binary op) {
  // Three texts must be there before the first pop, so a short stack is left whole. With 10 20 3
  // and wrap_sub the results are 7 and 17, the latter on top.
  if (!main_has(3)) return;
  const std::int32_t k = pop_int();
  const std::int32_t y = pop_int();
  const std::int32_t x = pop_int();
  push_int(op(x, k));
  push_int(op(y, k));
}

// The constant is a template argument so that each instance is a plain function that fits the
// Unary pointer.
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

// Wraps like the other products: 65536 gives 0.
std::int32_t square(std::int32_t a) { return wrap_mul(a, a); }
// Still changes the text when run through unary: "007" is read as 7 and written back as "7".
std::int32_t same(std::int32_t a) { return a; }
// The top operand is the one scaled: 1000 3 gives 1012.
std::int32_t add_then_times_four(std::int32_t a, std::int32_t b) { return wrap_add(a, wrap_mul(4, b)); }

}  // namespace

// The deeper operand is the first argument, which matters where order counts: 7 2 under word_sub
// gives 5.
void word_add() { binary(wrap_add); }
void word_sub() { binary(wrap_sub); }
void word_mul() { binary(wrap_mul); }
void word_div() { binary(dos_div); }
void word_mod() { binary(dos_mod); }
void word_inc4th() { binary(add_then_times_four); }
void word_bitsleft() { binary(shl32); }
void word_bitsright() { binary(sar32); }

void word_inc() { unary(plus<1>); }
void word_inc4() { unary(plus<4>); }
void word_inc8() { unary(plus<8>); }
void word_inc12() { unary(plus<12>); }
void word_inc16() { unary(plus<16>); }
void word_inc20() { unary(plus<20>); }
void word_inc24() { unary(plus<24>); }
void word_inc28() { unary(plus<28>); }
void word_inc32() { unary(plus<32>); }
void word_inc36() { unary(plus<36>); }
void word_inc40() { unary(plus<40>); }
void word_inc44() { unary(plus<44>); }
void word_inc48() { unary(plus<48>); }
void word_add4() { unary(plus<4>); }
void word_dec() { unary(plus<-1>); }
void word_dec4() { unary(plus<-4>); }
void word_sub4() { unary(plus<-4>); }
void word_twice() { unary(times<2>); }
void word_square() { unary(square); }
void word_hundreth() { unary(times<100>); }
void word_negate() { unary(wrap_neg); }
void word_sg() { word_negate(); }
void word_abs() { unary(wrap_abs); }
// Rewrites any text as the canonical "%d" form of the number it reads as.
void word_heal() { unary(same); }

void word_mul2() { unary(shifted_left<1>); }
void word_mul4() { unary(shifted_left<2>); }
void word_mul8() { unary(shifted_left<3>); }
void word_mul16() { unary(shifted_left<4>); }
// With the bt ending the number is a bit count, without it a factor: word_mul16 shifts by 4,
// word_mul16bt by 16.
void word_mul8bt() { unary(shifted_left<8>); }
void word_mul16bt() { unary(shifted_left<16>); }
// These use sar32, not the dos_div of word_div, so check negative operands before swapping one for
// the other.
void word_div2() { unary(shifted_right<1>); }
void word_div4() { unary(shifted_right<2>); }
void word_div8() { unary(shifted_right<3>); }
void word_div16() { unary(shifted_right<4>); }
void word_div8bt() { unary(shifted_right<8>); }
void word_div16bt() { unary(shifted_right<16>); }
// These share dos_mod with word_mod, so each agrees with word_mod given the same divisor; the bt
// forms divide by 2 to the 8th and 16th.
void word_mod2() { unary(remainder_by<2>); }
void word_mod4() { unary(remainder_by<4>); }
void word_mod8() { unary(remainder_by<8>); }
void word_mod16() { unary(remainder_by<16>); }
void word_mod8bt() { unary(remainder_by<256>); }
void word_mod16bt() { unary(remainder_by<65536>); }

void word_bothadd() { both(wrap_add); }
void word_bothsub() { both(wrap_sub); }
void word_bothmul() { both(wrap_mul); }
void word_bothdiv() { both(dos_div); }
void word_bothmod() { both(dos_mod); }

// The runtime library's generator, seeded at start-up: 0 to 2147483647.
void word_rffg() { push_int(static_cast<std::int32_t>(std::rand() & 0x7FFFFFFF)); }

}  // namespace korva
