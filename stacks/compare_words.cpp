// Comparisons and flag logic. Results are the flag texts "y" and "n"; a flag
// operand is true only when it is exactly the one-character text "y".
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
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
  const double b = fromstk_real();
  const double a = fromstk_real();
  push_flag(real_holds(test, a, b));
}

using IntTest = bool (*)(std::int32_t, std::int32_t);

void compare_ints(IntTest test) {
  if (!main_has(2)) return;
  const std::int32_t b = fromstk();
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

void VELTRAMONIisequal() { compare_reals(RealTest::equal); }
void VELTRAMONInot_isequal() { compare_reals(RealTest::not_equal); }
void VELTRAMONIlessthan() { compare_reals(RealTest::less); }
void VELTRAMONIltorequal() { compare_reals(RealTest::less_or_equal); }
void VELTRAMONIgreater() { compare_reals(RealTest::greater); }
void VELTRAMONIgtorequal() { compare_reals(RealTest::greater_or_equal); }

void VELTRAMONIintequal() { compare_ints([](std::int32_t a, std::int32_t b) { return a == b; }); }
void VELTRAMONIeqn() { VELTRAMONIintequal(); }
void VELTRAMONInot_intequal() { compare_ints([](std::int32_t a, std::int32_t b) { return a != b; }); }
void VELTRAMONIneqn() { VELTRAMONInot_intequal(); }
void VELTRAMONIintgreater() { compare_ints([](std::int32_t a, std::int32_t b) { return a > b; }); }
void VELTRAMONIintgtorequal() { compare_ints([](std::int32_t a, std::int32_t b) { return a >= b; }); }
void VELTRAMONIintlessthan() { compare_ints([](std::int32_t a, std::int32_t b) { return a < b; }); }
void VELTRAMONIintltorequal() { compare_ints([](std::int32_t a, std::int32_t b) { return a <= b; }); }

// ( x lo hi -- x f ): x stays.
void VELTRAMONIrange() {
  if (!main_has(3)) return;
  const std::int32_t hi = fromstk();
  const std::int32_t lo = fromstk();
  const std::int32_t x = tolongint(main_item(1));
  push_flag(lo <= x && x <= hi);
}

// ( x lo hi -- f )
void VELTRAMONIwith() {
  if (!main_has(3)) return;
  const std::int32_t hi = fromstk();
  const std::int32_t lo = fromstk();
  const std::int32_t x = fromstk();
  push_flag(lo <= x && x <= hi);
}

// ( a b -- "y" ) when equal, else ( a b -- a "n" ).
void VELTRAMONItest() {
  if (!main_has(2)) return;
  const std::int32_t b = fromstk();
  const bool equal = tolongint(main_item(1)) == b;
  if (equal) pop_free();
  push_flag(equal);
}
void VELTRAMONIt() { VELTRAMONItest(); }

// ( x -- x "y" ) when x > 0, else ( x -- "n" ).
void VELTRAMONIaffirm() {
  if (!main_has(1)) return;
  const bool positive = tolongint(main_item(1)) > 0;
  if (!positive) pop_free();
  push_flag(positive);
}
void VELTRAMONIa() { VELTRAMONIaffirm(); }

void VELTRAMONInoz() { test_int([](std::int32_t x) { return x != 0; }); }
void VELTRAMONIf2y() { test_int([](std::int32_t x) { return x > 0; }); }
void VELTRAMONIispro() { test_int([](std::int32_t x) { return x > 0; }); }
void VELTRAMONIissigned() { test_int([](std::int32_t x) { return x < 0; }); }
void VELTRAMONIisbasis() { test_int([](std::int32_t x) { return x == 0; }); }
void VELTRAMONIisdance() { test_int([](std::int32_t x) { return x == 1; }); }
void VELTRAMONIequalstwo() { test_int([](std::int32_t x) { return x == 2; }); }
void VELTRAMONIequalsfour() { test_int([](std::int32_t x) { return x == 4; }); }

void VELTRAMONIfact() {
  if (!main_has(1)) return;
  produce2mainstk(fromstk() > 0 ? "1" : "-1");
}

// A one-character text turns into "n" when it was "y" and into "y" otherwise;
// a text of any other length becomes "y".
void VELTRAMONInot() {
  if (!main_has(1)) return;
  std::uint8_t* t = main_item(1);
  if (t[0] == 1) {
    t[1] = t[1] == 'y' ? 'n' : 'y';
    return;
  }
  pop_free();
  push_flag(true);
}

void VELTRAMONIand() { flag_logic(2, all_yes); }
void VELTRAMONIorr() { flag_logic(2, any_yes); }
void VELTRAMONIxor() { flag_logic(2, one_yes); }
void VELTRAMONItripleand() { flag_logic(3, all_yes); }
void VELTRAMONItripleorr() { flag_logic(3, any_yes); }

// Texts equal without regard to case or to blanks at their ends.
void VELTRAMONIeq() {
  if (!main_has(2)) return;
  const bool equal = cf_except_blanks_equals(main_item(2), main_item(1)) != 0;
  pop_free();
  pop_free();
  push_flag(equal);
}

// ( s t -- "y" ) when equal, else ( s t -- s "n" ).
void VELTRAMONIteq() {
  if (!main_has(2)) return;
  const bool equal = cf_except_blanks_equals(main_item(2), main_item(1)) != 0;
  pop_free();
  if (equal) pop_free();
  push_flag(equal);
}

}  // namespace korva
