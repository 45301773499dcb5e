// Comparisons and flag logic. Results are the flag texts "y" and "n"; a flag
// operand is true only when it is exactly the one-character text "y".
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// How an unordered pair (a not-a-number operand) answers: as the x87 compare
// flags read it, all of "equal", "below" and "below or equal" hold.
enum class RealTest { equal, not_equal, less, less_or_equal, greater, greater_or_equal };

bool real_holds(RealTest test, double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return test == RealTest::equal || test == RealTest::less || test == RealTest::less_or_equal;
  switch (test) {
    case RealTest::equal: return a == b;
    case RealTest::not_equal: return a != b;
    case RealTest::less: return a < b;
    case RealTest::less_or_equal: return a <= b;
    case RealTest::greater: return a > b;
    case RealTest::greater_or_equal: return a >= b;
  }
  return false;
}

void compare_reals(RealTest test) {
  if (!main_has(2)) return;
  const double b = pop_real();
  const double a = pop_real();
  push_flag(real_holds(test, a, b));
}

using IntTest = bool (*)(std::int32_t, std::int32_t);

void compare_ints(IntTest test) {
  if (!main_has(2)) return;
  const std::int32_t b = pop_int();
  replace_top_flag(test(top_int(), b));
}

using IntProperty = bool (*)(std::int32_t);

void test_int(IntProperty holds) {
  if (!main_has(1)) return;
  replace_top_flag(holds(top_int()));
}

bool is_yes(const std::uint8_t* t) { return t[0] == 1 && t[1] == 'y'; }

// Pops n flags and counts how many are "y".
int pop_yes_count(int n) {
  int yes = 0;
  for (int i = 0; i < n; ++i) {
    yes += is_yes(main_item(1)) ? 1 : 0;
    pop_free();
  }
  return yes;
}

void flag_logic(int operands, bool (*result)(int yes, int operands)) {
  if (!main_has(operands)) return;
  const int yes = pop_yes_count(operands);
  push_flag(result(yes, operands));
}

bool all_yes(int yes, int n) { return yes == n; }
bool any_yes(int yes, int) { return yes > 0; }
bool one_yes(int yes, int) { return yes == 1; }

}  // namespace

void word_isequal() { compare_reals(RealTest::equal); }
void word_not_isequal() { compare_reals(RealTest::not_equal); }
void word_lessthan() { compare_reals(RealTest::less); }
void word_ltorequal() { compare_reals(RealTest::less_or_equal); }
void word_greater() { compare_reals(RealTest::greater); }
void word_gtorequal() { compare_reals(RealTest::greater_or_equal); }

void word_intequal() {
  compare_ints([](std::int32_t a, std::int32_t b) { return a == b; });
}
void word_eqn() { word_intequal(); }
void word_not_intequal() {
  compare_ints([](std::int32_t a, std::int32_t b) { return a != b; });
}
void word_neqn() { word_not_intequal(); }
void word_intgreater() {
  compare_ints([](std::int32_t a, std::int32_t b) { return a > b; });
}
void word_intgtorequal() {
  compare_ints([](std::int32_t a, std::int32_t b) { return a >= b; });
}
void word_intlessthan() {
  compare_ints([](std::int32_t a, std::int32_t b) { return a < b; });
}
void word_intltorequal() {
  compare_ints([](std::int32_t a, std::int32_t b) { return a <= b; });
}

// ( x lo hi -- x f ): x stays.
void word_range() {
  if (!main_has(3)) return;
  const std::int32_t hi = pop_int();
  const std::int32_t lo = pop_int();
  const std::int32_t x = text_to_int(main_item(1));
  push_flag(lo <= x && x <= hi);
}

// ( x lo hi -- f )
void word_with() {
  if (!main_has(3)) return;
  const std::int32_t hi = pop_int();
  const std::int32_t lo = pop_int();
  const std::int32_t x = pop_int();
  push_flag(lo <= x && x <= hi);
}

// ( a b -- "y" ) when equal, else ( a b -- a "n" ).
void word_test() {
  if (!main_has(2)) return;
  const std::int32_t b = pop_int();
  const bool equal = text_to_int(main_item(1)) == b;
  if (equal) pop_free();
  push_flag(equal);
}
void word_t() { word_test(); }

// ( x -- x "y" ) when x > 0, else ( x -- "n" ).
void word_affirm() {
  if (!main_has(1)) return;
  const bool positive = text_to_int(main_item(1)) > 0;
  if (!positive) pop_free();
  push_flag(positive);
}
void word_a() { word_affirm(); }

void word_noz() {
  test_int([](std::int32_t x) { return x != 0; });
}
void word_f2y() {
  test_int([](std::int32_t x) { return x > 0; });
}
void word_ispro() {
  test_int([](std::int32_t x) { return x > 0; });
}
void word_issigned() {
  test_int([](std::int32_t x) { return x < 0; });
}
void word_isbasis() {
  test_int([](std::int32_t x) { return x == 0; });
}
void word_isdance() {
  test_int([](std::int32_t x) { return x == 1; });
}
void word_equalstwo() {
  test_int([](std::int32_t x) { return x == 2; });
}
void word_equalsfour() {
  test_int([](std::int32_t x) { return x == 4; });
}

void word_fact() {
  if (!main_has(1)) return;
  push_cstring(pop_int() > 0 ? "1" : "-1");
}

// A one-character text turns into "n" when it was "y" and into "y" otherwise;
// a text of any other length becomes "y".
void word_not() {
  if (!main_has(1)) return;
  std::uint8_t* t = main_item(1);
  if (t[0] == 1) {
    t[1] = t[1] == 'y' ? 'n' : 'y';
    return;
  }
  pop_free();
  push_flag(true);
}

void word_and() { flag_logic(2, all_yes); }
void word_orr() { flag_logic(2, any_yes); }
void word_xor() { flag_logic(2, one_yes); }
void word_tripleand() { flag_logic(3, all_yes); }
void word_tripleorr() { flag_logic(3, any_yes); }

// Texts equal without regard to case or to blanks at their ends.
void word_eq() {
  if (!main_has(2)) return;
  const bool equal = equal_folded_except_blanks(main_item(2), main_item(1)) != 0;
  pop_free();
  pop_free();
  push_flag(equal);
}

// ( s t -- "y" ) when equal, else ( s t -- s "n" ).
void word_teq() {
  if (!main_has(2)) return;
  const bool equal = equal_folded_except_blanks(main_item(2), main_item(1)) != 0;
  pop_free();
  if (equal) pop_free();
  push_flag(equal);
}

}  // namespace korva
