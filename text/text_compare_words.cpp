// Words that test and order texts: equality in four strengths, prefix, end
// and last-character tests, orderings and three-way comparisons.
#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

using Text = const std::uint8_t*;

// ( a b -- f ): both texts go, the flag takes a's slot.
template <typename Test>
void consume_both(Test test) {
  if (!main_has(2)) return;
  // The test reads both texts where they lie on the stack, so its answer is taken before the pops
  // give them up.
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

// Texts of different lengths never compare as 0, so the length bytes settle those cases without a
// walk over the characters.
bool cf_equal(Text a, Text b) { return a[0] == b[0] && compare_texts_folded(a, b) == 0; }

}  // namespace

void word_yes() { push_flag(true); }
void word_y() { push_flag(true); }
void word_no() { push_flag(false); }
void word_n() { push_flag(false); }
void word_rh_enabled() { push_flag(false); }

void word_txtequal() {
  consume_both([](Text a, Text b) { return texts_equal(a, b) != 0; });
}
void word_not_txtequal() {
  consume_both([](Text a, Text b) { return texts_equal(a, b) == 0; });
}
void word_cfequal() { consume_both(cf_equal); }
void word_not_cfequal() {
  consume_both([](Text a, Text b) { return !cf_equal(a, b); });
}
// Blanks are ignored at both ends but not inside: " ab " equals "ab", "a b" does not. The helper
// answers -1 for equal, hence the test against 0.
void word_txtequal_spfree() {
  consume_both([](Text a, Text b) { return equal_except_blanks(a, b) != 0; });
}
void word_not_txtequal_spfree() {
  consume_both([](Text a, Text b) { return equal_except_blanks(a, b) == 0; });
}
void word_cfequal_spfree() {
  consume_both([](Text a, Text b) { return equal_folded_except_blanks(a, b) != 0; });
}
void word_not_cfequal_spfree() {
  consume_both([](Text a, Text b) { return equal_folded_except_blanks(a, b) == 0; });
}

// True when a begins with b, case included: for "korva" and "kor", 5 >= 3 holds and three bytes
// match. The length test comes first to keep memcmp within a's characters; an empty b gives true.
void word_eqstart() {
  consume_both([](Text a, Text b) { return a[0] >= b[0] && std::memcmp(a + 1, b + 1, b[0]) == 0; });
}

// compare_texts returns exactly -1, 0 or 1, so the strict orderings can test for 1 and -1.
void word_txtgreater() {
  consume_both([](Text a, Text b) { return compare_texts(a, b) == 1; });
}
void word_txtlessthan() {
  consume_both([](Text a, Text b) { return compare_texts(a, b) == -1; });
}
void word_txtgtorequal() {
  consume_both([](Text a, Text b) { return compare_texts(a, b) >= 0; });
}
void word_txtltorequal() {
  consume_both([](Text a, Text b) { return compare_texts(a, b) <= 0; });
}
void word_cfgreater() {
  consume_both([](Text a, Text b) { return compare_texts_folded(a, b) == 1; });
}
void word_cflessthan() {
  consume_both([](Text a, Text b) { return compare_texts_folded(a, b) == -1; });
}
void word_cfgtorequal() {
  consume_both([](Text a, Text b) { return compare_texts_folded(a, b) >= 0; });
}
void word_cfltorequal() {
  consume_both([](Text a, Text b) { return compare_texts_folded(a, b) <= 0; });
}

// Sets the last character of a, at index a[0], against the first of b, case included. An empty
// text on either side gives false.
void word_lastchareq() {
  keep_deeper([](Text a, Text b) { return a[0] > 0 && b[0] > 0 && a[a[0]] == b[1]; });
}
// Case and outer blanks do not count, so "File.TXT " ends with ".txt"; a blank b gives false.
void word_hassuffix() {
  keep_deeper([](Text a, Text b) { return ends_equal_folded_except_blanks(a, b) != 0; });
}

void word_txtcompare() { three_way(compare_texts); }
void word_cfcompare() { three_way(compare_texts_folded); }

}  // namespace korva
