// Real arithmetic and mathematics on number texts: operands by the real rule,
// results written with "%.*g" at precision 12 (untidied) in the place of the
// deepest operand.
#include <cmath>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

using RealUnary = double (*)(double);
using RealBinary = double (*)(double, double);

void real_unary(RealUnary op) {
  if (!main_has(1)) return;
  push_real(op(pop_real()));
}

void real_binary(RealBinary op) {
  if (!main_has(2)) return;
  const double b = pop_real();
  const double a = pop_real();
  push_real(op(a, b));
}

double sum(double a, double b) { return a + b; }
double difference(double a, double b) { return a - b; }
double product(double a, double b) { return a * b; }
// A divisor of zero, or one that is not a number, counts as 1.
double quotient(double a, double b) { return a / (b == 0.0 || std::isnan(b) ? 1.0 : b); }
double power(double a, double b) { return std::pow(a, b); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
// The angles come from the two-argument arc tangent; beyond |x| = 1 the
// square root, and so the angle, is not a number.
double arcsine(double x) { return std::atan2(x, std::sqrt(1.0 - x * x)); }
double arccosine(double x) { return std::atan2(std::sqrt(1.0 - x * x), x); }
double arctangent(double x) { return std::atan2(x, 1.0); }
double root(double x) { return std::sqrt(x); }
double exponential(double x) { return std::exp(x); }

}  // namespace

void word_plus() { real_binary(sum); }
void word_minus() { real_binary(difference); }
void word_star() { real_binary(product); }
void word_backslash() { real_binary(quotient); }
void word_power() { real_binary(power); }
void word_sin() { real_unary(sine); }
void word_cos() { real_unary(cosine); }
void word_tan() { real_unary(tangent); }
void word_arcsin() { real_unary(arcsine); }
void word_arccos() { real_unary(arccosine); }
void word_arctan() { real_unary(arctangent); }
void word_sqrt() { real_unary(root); }
void word_exp() { real_unary(exponential); }

// Pops the text; its real goes on the rich stack (when there is room).
void word_stktorich() {
  if (!main_has(1)) return;
  rich_push(pop_real());
}

}  // namespace korva
