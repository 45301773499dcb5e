// Words on single characters and their codes: reading and setting the
// character at a position, lengths, word counts, decimal codes and
// hexadecimal texts.
#include <cstring>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"
#include "text/text_slots.hpp"

namespace korva {

namespace {

// ( t pos -- t x ): `inside` makes x from the character at pos, `outside`
// is pushed when pos is not within the text.
template <typename Inside, typename Outside>
void read_at(Inside inside, Outside outside) {
  if (!main_has(2)) return;
  const std::int32_t pos = pop_int();
  const std::uint8_t* t = main_item(1);
  if (pos >= 1 && pos <= t[0])
    inside(t[pos]);
  else
    outside();
}

// ( t x pos -- t' ): the character at pos becomes `c` of x.
template <typename CharOf>
void write_at(CharOf char_of) {
  if (!main_has(3)) return;
  const std::int32_t pos = pop_int();
  const std::uint8_t c = char_of(main_item(1));
  pop_free();
  std::uint8_t* t = main_item(1);
  if (pos >= 1 && pos <= t[0]) t[pos] = c;
}

std::uint8_t low_byte(const std::uint8_t* number) { return static_cast<std::uint8_t>(text_to_int(number) & 0xFF); }

}  // namespace

void word_ch() {
  read_at([](std::uint8_t c) { push_char(c); }, [] { push_text(nullptr, 0); });
}
void word_chn() {
  read_at([](std::uint8_t c) { push_int(c); }, [] { push_int(0); });
}
void word_fromch() {
  read_at([](std::uint8_t c) { push_int(c); }, [] { push_int(-1); });
}

void word_toch() {
  write_at([](const std::uint8_t* c) -> std::uint8_t { return c[0] ? c[1] : '\n'; });
}
void word_intoch() { write_at(low_byte); }
void word_tochn() { write_at(low_byte); }

void word_length() {
  if (!main_has(1)) return;
  push_int(main_item(1)[0]);
}

void word_tolen() {
  if (!main_has(1)) return;
  const std::int32_t len = main_item(1)[0];
  pop_free();
  push_int(len);
}

void word_countwords() {
  if (!main_has(1)) return;
  const std::uint8_t* t = main_item(1);
  bool gap = true;
  std::int32_t count = 0;
  for (int i = 1; i <= t[0]; ++i) {
    if (t[i] <= 32) {
      gap = true;
    } else if (gap) {
      gap = false;
      ++count;
    }
  }
  push_int(count);
}

void word_getascii() {
  if (!main_has(1)) return;
  const std::uint8_t* t = main_item(1);
  const std::int32_t code = t[0] ? t[1] : 32;
  pop_free();
  push_int(code);
}

void word_ascii() {
  if (!main_has(1)) return;
  push_char(static_cast<std::uint8_t>(pop_int() & 0xFF));
}

void word_codes() {
  if (!main_has(1)) return;
  std::uint8_t t[256];
  std::memcpy(t, main_item(1), main_item(1)[0] + 1u);
  pop_free();
  for (int i = t[0]; i >= 1; --i) push_int(t[i]);
  push_int(t[0]);
}

void word_showcodes() {
  if (!main_has(1)) return;
  const std::uint8_t* t = main_item(1);
  for (int i = 1; i <= t[0]; ++i) console_printf("%d ", t[i]);
  pop_free();
}

void word_hex() {
  if (!main_has(1)) return;
  const std::int32_t n = pop_int();
  // The magnitude as unsigned, so that -2147483648 has one too.
  std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  char digits[12];
  int k = 0;
  do {
    digits[k++] = "0123456789ABCDEF"[m & 15u];
    m >>= 4;
  } while (m);
  char out[12];
  int len = 0;
  if (n < 0) out[len++] = '-';
  while (k) out[len++] = digits[--k];
  push_text(reinterpret_cast<const std::uint8_t*>(out), static_cast<std::size_t>(len));
}

void word_hex2dec() {
  if (!main_has(1)) return;
  const std::uint8_t* h = main_item(1);
  const bool negative = h[0] > 0 && h[1] == '-';
  std::uint32_t sum = 0;  // 32-bit, wrapping: only the last eight digits count
  for (int i = negative ? 2 : 1; i <= h[0]; ++i) {
    const std::uint8_t c = h[i];
    std::int32_t digit;
    if (c >= 'a' && c <= 'z')
      digit = c - 87;
    else if (c >= 65 && c <= 127)
      digit = c - 55;
    else if (c <= 64)
      digit = c - 48;
    else
      digit = c - 304;
    sum = sum * 16u + static_cast<std::uint32_t>(digit);
  }
  if (negative) sum = 0u - sum;
  pop_free();
  push_int(static_cast<std::int32_t>(sum));
}

}  // namespace korva
