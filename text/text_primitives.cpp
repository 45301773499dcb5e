/*
 * Compares, searches and copies counted texts, whose characters start at index 1, after the length
 * byte. The orderings share one template and the blank-ignoring equalities another; their exact
 * and case-folded forms differ only in the fold passed in. Popped texts can also be kept in static
 * holders, which pop_into_views fills and view reads, so a later fill overwrites what earlier
 * views refer to.
 */
#include "stacks/main_stack.hpp"
#include "text/text_primitives.hpp"

#include <array>
#include <cstring>

namespace korva {

namespace {
std::array<std::array<std::uint8_t, kTextHolder>, 7> views{};

// Returns the index of the last non-blank character and sets first to that of the first: "  ab "
// gives 4 and 3. An empty or all-blank text gives 0, which callers test before using first.
int trimmed(const std::uint8_t* t, int& first) {
  int last = t[0];
  while (last > 0 && t[last] == ' ') --last;
  first = 1;
  while (first <= last && t[first] == ' ') ++first;
  return last;
}

template <typename Fold>
int three_way(const std::uint8_t* a, const std::uint8_t* b, Fold fold) {
  // A null pointer counts as an empty text.
  const int la = a ? a[0] : 0, lb = b ? b[0] : 0;
  if (la == 0) return lb == 0 ? 0 : -1;
  if (lb == 0) return 1;
  const int n = la < lb ? la : lb;
  for (int i = 1; i <= n; ++i) {
    const std::uint8_t x = fold(a[i]), y = fold(b[i]);
    if (x != y) return x > y ? 1 : -1;
  }
  // With the common part equal, the longer text is the greater: "ab" against "abc" gives -1.
  return la == lb ? 0 : (la > lb ? 1 : -1);
}

template <typename Fold>
int blank_free_equal(const std::uint8_t* a, const std::uint8_t* b, Fold fold) {
  int fa, fb;
  const int la = trimmed(a, fa), lb = trimmed(b, fb);
  if (la == 0) return lb == 0 ? -1 : 0;
  if (lb == 0) return 0;
  // Each difference is a trimmed length less one, so equal differences mean equal lengths and one
  // index can serve both texts.
  if (la - fa != lb - fb) return 0;
  for (int i = 0; fa + i <= la; ++i)
    if (fold(a[fa + i]) != fold(b[fb + i])) return 0;
  return -1;
}

std::uint8_t same(std::uint8_t c) { return c; }
}  // namespace

void pop_into_holder(std::uint8_t* holder) { pop_into(holder); }

void pop_into_views(int n) {
  // A count of 0 or less still pops one text, and one above 7 pops seven.
  if (n < 1) n = 1;
  if (n > 7) n = 7;
  for (int i = n - 1; i >= 0; --i) pop_into(views[static_cast<std::size_t>(i)].data());
}

std::string_view view(int i) {
  const auto& holder = views[static_cast<std::size_t>(i)];
  return {reinterpret_cast<const char*>(holder.data() + 1), holder[0]};
}

void set_text(std::uint8_t* holder, const char* s) {
  std::size_t n = std::strlen(s);
  if (n > kTextMax) n = kTextMax;  // a holder is never written past its block
  holder[0] = static_cast<std::uint8_t>(n);
  std::memcpy(holder + 1, s, n);
}

void copy_text(const std::uint8_t* src, std::uint8_t* dst) { std::memmove(dst, src, src[0] + 1u); }

void lower_text(const std::uint8_t* src, std::uint8_t* dst) {
  dst[0] = src[0];
  for (int i = 1; i <= src[0]; ++i) dst[i] = fold_lower(src[i]);
}

int compare_texts(const std::uint8_t* a, const std::uint8_t* b) { return three_way(a, b, same); }
int compare_texts_folded(const std::uint8_t* a, const std::uint8_t* b) { return three_way(a, b, fold_upper); }

int texts_equal(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0 ? 1 : 0;
}

int equal_except_blanks(const std::uint8_t* a, const std::uint8_t* b) { return blank_free_equal(a, b, same); }
int equal_folded_except_blanks(const std::uint8_t* a, const std::uint8_t* b) {
  return blank_free_equal(a, b, fold_upper);
}

int ends_equal_folded_except_blanks(const std::uint8_t* a, const std::uint8_t* b) {
  int fa, fb;
  const int la = trimmed(a, fa), lb = trimmed(b, fb);
  if (la == 0 || lb == 0) return 0;
  const int na = la - fa + 1, nb = lb - fb + 1;
  if (nb > na) return 0;
  // The comparison starts nb characters before a's trimmed end: for "file.TXT" and ".txt" that is
  // index 8 - 4 + 1 = 5.
  for (int i = 0; i < nb; ++i)
    if (fold_upper(a[la - nb + 1 + i]) != fold_upper(b[fb + i])) return 0;
  return -1;
}

// An empty text counts as all blanks.
int all_blanks(const std::uint8_t* t) {
  for (int i = 1; i <= t[0]; ++i)
    if (t[i] != ' ') return 0;
  return -1;
}

int find_from(const std::uint8_t* pattern, const std::uint8_t* t, int start) {
  const int lp = pattern[0], lt = t[0], last = lt - lp + 1;
  if (lp == 0 || lt == 0 || lt < lp || start > last) return 0;
  if (start < 1) start = 1;
  for (int p = start; p <= last; ++p)
    if (std::memcmp(t + p, pattern + 1, static_cast<std::size_t>(lp)) == 0) return p;
  return 0;
}

}  // namespace korva
