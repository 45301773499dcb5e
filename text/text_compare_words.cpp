// Words that test and order texts: equality in four strengths, prefix, end
// and last-character tests, orderings and three-way comparisons.
#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

using Text = const std::uint8_t*;

// ( a b -- f ): both texts go, the flag takes a's slot.
template <typename Test>
void consume_both(Test test) {
  if (!main_has(2)) return;
  const bool yes = test(main_item(2), main_item(1));
  pop_free();
  pop_free();
  push_flag(yes);
}

// ( a b -- a f ): a stays, the flag takes b's slot.
template <typename Test>
void keep_deeper(Test test) {
  if (!main_has(2)) return;
  const bool yes = test(main_item(2), main_item(1));
  pop_free();
  push_flag(yes);
}

// ( a b -- c ): the "%d" text of the three-way result.
void three_way(int (*compare)(Text, Text)) {
  if (!main_has(2)) return;
  const int c = compare(main_item(2), main_item(1));
  pop_free();
  pop_free();
  push_int(c);
}

bool cf_equal(Text a, Text b) { return a[0] == b[0] && ASCIIcfcompare(a, b) == 0; }

}  // namespace

void VELTRAMONIyes() { push_flag(true); }
void VELTRAMONIy() { push_flag(true); }
void VELTRAMONIno() { push_flag(false); }
void VELTRAMONIn() { push_flag(false); }
void VELTRAMONIrh_enabled() { push_flag(false); }

void VELTRAMONItxtequal() { consume_both([](Text a, Text b) { return texts_equal(a, b) != 0; }); }
void VELTRAMONInot_txtequal() { consume_both([](Text a, Text b) { return texts_equal(a, b) == 0; }); }
void VELTRAMONIcfequal() { consume_both(cf_equal); }
void VELTRAMONInot_cfequal() { consume_both([](Text a, Text b) { return !cf_equal(a, b); }); }
void VELTRAMONItxtequal_spfree() { consume_both([](Text a, Text b) { return except_blanks_equals(a, b) != 0; }); }
void VELTRAMONInot_txtequal_spfree() {
  consume_both([](Text a, Text b) { return except_blanks_equals(a, b) == 0; });
}
void VELTRAMONIcfequal_spfree() { consume_both([](Text a, Text b) { return cf_except_blanks_equals(a, b) != 0; }); }
void VELTRAMONInot_cfequal_spfree() {
  consume_both([](Text a, Text b) { return cf_except_blanks_equals(a, b) == 0; });
}

void VELTRAMONIeqstart() {
  consume_both([](Text a, Text b) { return a[0] >= b[0] && std::memcmp(a + 1, b + 1, b[0]) == 0; });
}

void VELTRAMONItxtgreater() { consume_both([](Text a, Text b) { return ASCIItxtcompare(a, b) == 1; }); }
void VELTRAMONItxtlessthan() { consume_both([](Text a, Text b) { return ASCIItxtcompare(a, b) == -1; }); }
void VELTRAMONItxtgtorequal() { consume_both([](Text a, Text b) { return ASCIItxtcompare(a, b) >= 0; }); }
void VELTRAMONItxtltorequal() { consume_both([](Text a, Text b) { return ASCIItxtcompare(a, b) <= 0; }); }
void VELTRAMONIcfgreater() { consume_both([](Text a, Text b) { return ASCIIcfcompare(a, b) == 1; }); }
void VELTRAMONIcflessthan() { consume_both([](Text a, Text b) { return ASCIIcfcompare(a, b) == -1; }); }
void VELTRAMONIcfgtorequal() { consume_both([](Text a, Text b) { return ASCIIcfcompare(a, b) >= 0; }); }
void VELTRAMONIcfltorequal() { consume_both([](Text a, Text b) { return ASCIIcfcompare(a, b) <= 0; }); }

void VELTRAMONIlastchareq() {
  keep_deeper([](Text a, Text b) { return a[0] > 0 && b[0] > 0 && a[a[0]] == b[1]; });
}
void VELTRAMONIhassuffix() { keep_deeper([](Text a, Text b) { return cf_except_blanks_equal_suffix(a, b) != 0; }); }

void VELTRAMONItxtcompare() { three_way(ASCIItxtcompare); }
void VELTRAMONIcfcompare() { three_way(ASCIIcfcompare); }

}  // namespace korva
