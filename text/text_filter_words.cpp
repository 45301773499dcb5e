// Words that keep one class of characters of a text, remove blanks, fold,
// reverse, trim and join texts, build blank texts and right-align.
#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"
#include "text/text_slots.hpp"

namespace korva {

namespace {

bool digit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool letter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text at item k rebuilt from the characters that `keep` accepts, each
// passed through `map`.
template <typename Keep, typename Map>
void filter_item(std::int32_t k, Keep keep, Map map) {
  const std::uint8_t* t = main_item(k);
  TextBuilder rebuilt;
  for (int i = 1; i <= t[0]; ++i)
    if (keep(t[i])) rebuilt.add(map(t[i]));
  replace_item(k, rebuilt.chars, rebuilt.len);
}

std::uint8_t as_is(std::uint8_t c) { return c; }

template <typename Keep>
void filter_top(Keep keep) {
  if (!main_has(1)) return;
  filter_item(1, keep, as_is);
}

bool not_blank(std::uint8_t c) { return c != ' '; }

// Blanks out of the top two texts, the top first.
template <typename Map>
void remove_blanks_of_two(Map map) {
  if (!main_has(2)) return;
  filter_item(1, not_blank, map);
  filter_item(2, not_blank, map);
}

// Widths and counts read from a program: negatives count as 0, the cap as 250.
std::int32_t capped_count(std::int32_t n) { return n < 0 ? 0 : (n > kTextCap ? kTextCap : n); }

}  // namespace

void word_extractnumber() { filter_top(digit); }
void word_extractletters() {
  filter_top([](std::uint8_t c) { return letter(c) || c == ' '; });
}
void word_keepletters() {
  filter_top([](std::uint8_t c) { return letter(c) || c == ' '; });
}
void word_keepdigitsletters() {
  filter_top([](std::uint8_t c) { return digit(c) || letter(c) || c == ' '; });
}
void word_keepdigitslettersalpha() {
  filter_top([](std::uint8_t c) { return digit(c) || letter(c) || c == ' ' || c == '@'; });
}
void word_extractnumberstuff() {
  filter_top([](std::uint8_t c) { return digit(c) || c == '-' || c == '.' || c == '+'; });
}
void word_filterspecchars() {
  filter_top([](std::uint8_t c) {
    return digit(c) || letter(c) || std::strchr("@.,-+_ ", c) != nullptr;
  });
}
void word_removedot() {
  filter_top([](std::uint8_t c) { return c != '.'; });
}
void word_rmbl() { filter_top(not_blank); }

void word_rmblupc() {
  if (!main_has(1)) return;
  filter_item(1, not_blank, fold_upper);
}
void word_rmbl2() { remove_blanks_of_two(as_is); }
void word_rmbl2upc() { remove_blanks_of_two(fold_upper); }

void word_tostandardspace() {
  if (!main_has(1)) return;
  filter_item(1, [](std::uint8_t) { return true; }, [](std::uint8_t c) -> std::uint8_t { return c < 32 ? ' ' : c; });
}

void word_reverse() {
  if (!main_has(1)) return;
  const std::uint8_t* t = main_item(1);
  TextBuilder rebuilt;
  for (int i = t[0]; i >= 1; --i) rebuilt.add(t[i]);
  replace_item(1, rebuilt.chars, rebuilt.len);
}

void word_leftadjust() {
  if (!main_has(1)) return;
  const std::uint8_t* t = main_item(1);
  int last = t[0];
  while (last > 0 && t[last] == ' ') --last;
  int first = 1;
  while (first <= last && t[first] == ' ') ++first;
  replace_item(1, t + first, static_cast<std::size_t>(last - first + 1));
}

void word_concat() {
  if (!main_has(2)) return;
  const std::uint8_t* a = main_item(2);
  const std::uint8_t* b = main_item(1);
  const int la = a[0] > kTextCap ? kTextCap : a[0];
  int lb = b[0] > kTextCap ? kTextCap : b[0];
  if (la + lb > kTextCap) lb = kTextCap - la;
  TextBuilder joined;
  joined.add(a + 1, static_cast<std::size_t>(la));
  joined.add(b + 1, static_cast<std::size_t>(lb));
  pop_free();
  replace_item(1, joined.chars, joined.len);
}

void word_makebl() {
  if (!main_has(1)) return;
  const std::int32_t n = capped_count(text_to_int(main_item(1)));
  std::uint8_t blanks[kTextCap];
  std::memset(blanks, ' ', sizeof blanks);
  replace_item(1, blanks, static_cast<std::size_t>(n));
}

void word_alignr() {
  if (!main_has(2)) return;
  std::int32_t w = pop_int();
  if (w > kTextCap) w = kTextCap;
  const std::uint8_t* t = main_item(1);
  // A text already as wide as the field (or past the cap) stays as it is.
  if (t[0] >= w) return;
  TextBuilder aligned;
  for (int i = t[0]; i < w; ++i) aligned.add(' ');
  aligned.add(t + 1, t[0]);
  replace_item(1, aligned.chars, aligned.len);
}

}  // namespace korva
