// Words that cut, delete, insert, overwrite, find and replace by position.
// Positions are 1-based; no position or count from a program reaches
// outside a text.
#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "text/text_primitives.hpp"
#include "text/text_slots.hpp"

namespace korva {

namespace {

// ( t start n -- rest [piece] ): splits the top text once the two numbers
// are gone; false when the clamped count does not fit the text.
bool split_piece(TextBuilder& rest, TextBuilder& piece) {
  std::int32_t n = pop_int();
  std::int32_t start = pop_int();
  if (n < 0) n = 0;
  if (n > kTextCap) n = kTextCap;
  const std::uint8_t* t = main_item(1);
  const std::int32_t len = t[0];
  if (start > len) start = len;
  // start may be far below 1 here; 64 bits keep the sum exact.
  if (static_cast<std::int64_t>(start) + n - 1 > len) n = static_cast<std::int32_t>(len - static_cast<std::int64_t>(start) + 1);
  if (len - n < 0) return false;
  std::int32_t taken = 0;
  for (std::int32_t pos = 1; pos <= len; ++pos) {
    if (pos < start || taken == n) {
      rest.add(t[pos]);
    } else {
      piece.add(t[pos]);
      ++taken;
    }
  }
  return true;
}

}  // namespace

void word_substr() {
  if (!main_has(3)) return;
  TextBuilder rest, piece;
  if (!split_piece(rest, piece)) return;
  replace_item(1, rest.chars, rest.len);
  push_text(piece.chars, piece.len);
}

void word_dell() {
  if (!main_has(3)) return;
  TextBuilder rest, piece;
  if (!split_piece(rest, piece)) return;
  replace_item(1, rest.chars, rest.len);
}

// ( t s pos -- t' ): positions below 1 are refused like those past the end.
void word_insert() {
  if (!main_has(3)) return;
  const std::int32_t pos = pop_int();
  const std::uint8_t* t = main_item(2);
  const std::uint8_t* s = main_item(1);
  if (pos >= 1 && pos <= t[0] && t[0] + s[0] <= kTextCap) {
    TextBuilder joined;
    joined.add(t + 1, static_cast<std::size_t>(pos - 1));
    joined.add(s + 1, s[0]);
    joined.add(t + pos, static_cast<std::size_t>(t[0] - pos + 1));
    replace_item(2, joined.chars, joined.len);
  }
  pop_free();
}

// ( t s pos -- t' ): positions below 1 are refused like those past the end.
void word_overwrite() {
  if (!main_has(3)) return;
  const std::int32_t pos = pop_int();
  std::uint8_t* t = main_item(2);
  const std::uint8_t* s = main_item(1);
  if (pos >= 1 && pos <= t[0])
    for (std::int32_t i = 1; i <= s[0] && pos + i - 1 <= t[0]; ++i) t[pos + i - 1] = s[i];
  pop_free();
}

// ( t pattern start -- t pos ): a start below 1 searches from the first character.
void word_finl() {
  if (!main_has(3)) return;
  std::int32_t start = pop_int();
  if (start < 1) start = 1;
  const int p = find_from(main_item(1), main_item(2), start);
  pop_free();
  push_int(p);
}

// ( t pattern start new -- t' pos ): a start below 1 searches from the first
// character; only the first occurrence found is replaced.
void word_repl() {
  if (!main_has(4)) return;
  std::uint8_t fresh[256];
  std::memcpy(fresh, main_item(1), main_item(1)[0] + 1u);
  pop_free();
  std::int32_t start = pop_int();
  if (start < 1) start = 1;
  const std::uint8_t* pattern = main_item(1);
  const int lp = pattern[0];
  const int p = find_from(pattern, main_item(2), start);
  pop_free();
  std::uint8_t* t = main_item(1);
  const int lt = t[0], ln = fresh[0];
  if (p > 0) {
    if (ln == lp) {
      std::memcpy(t + p, fresh + 1, static_cast<std::size_t>(ln));
    } else if (lt - lp + ln <= kTextCap) {
      TextBuilder joined;
      joined.add(t + 1, static_cast<std::size_t>(p - 1));
      joined.add(fresh + 1, static_cast<std::size_t>(ln));
      joined.add(t + p + lp, static_cast<std::size_t>(lt - (p + lp) + 1));
      replace_item(1, joined.chars, joined.len);
    }
  }
  push_int(p);
}

}  // namespace korva
