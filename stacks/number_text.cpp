#include "stacks/number_text.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/line_state.hpp"
#include "stacks/arith.hpp"
#include "text/text_slots.hpp"

namespace korva {

namespace {
// Copies of up to a few characters are most texts: two overlapping moves
// do them without a call.
[[gnu::always_inline]] inline void copy_short(std::uint8_t* to, const std::uint8_t* from, std::size_t len) {
  if (len >= 8 && len <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + len - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + len - 8, &tail, 8);
  } else if (len >= 4 && len < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + len - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + len - 4, &tail, 4);
  } else if (len > 0 && len < 4) {
    to[0] = from[0];
    to[len / 2] = from[len / 2];
    to[len - 1] = from[len - 1];
  } else if (len > 16) {
    std::memcpy(to, from, len);
  }
}
}  // namespace

void push_text(const std::uint8_t* chars, std::size_t len) {
  if (main_depth >= kMainMax) return;
  if (len > 255) len = 255;
  const Addr a = lang::alloc(static_cast<std::uint32_t>(len) + 3);
  if (a == 0) return;
  std::uint8_t* p = lang::new_block_host(a);
  p[0] = static_cast<std::uint8_t>(len);
  copy_short(p + 1, chars, len);
  p[len + 1] = 0;
  set_main_slot(++main_depth, a);
}

void push_counted(const std::uint8_t* ct) { push_text(ct + 1, ct[0]); }

void push_cstring(const char* s) { push_text(reinterpret_cast<const std::uint8_t*>(s), std::strlen(s)); }

void push_cstring_forward_slashes(const char* s) {
  std::uint8_t tmp[256];
  std::size_t n = 0;
  for (; s[n] && n < 255; ++n) tmp[n] = s[n] == '\\' ? '/' : static_cast<std::uint8_t>(s[n]);
  push_text(tmp, n);
}

void push_char(std::uint8_t c) { push_text(&c, 1); }
void push_flag(bool yes) { push_char(yes ? 'y' : 'n'); }

namespace {
// "00" to "99", two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();
}  // namespace

namespace {
// Four digits of v (below 10000), leading zeros included.
void four_digits(std::uint32_t v, std::uint8_t* out) {
  std::memcpy(out, kDigitPairs.data() + 2 * (v / 100), 2);
  std::memcpy(out + 2, kDigitPairs.data() + 2 * (v % 100), 2);
}
// The digits of v (below 10000) without leading zeros; gives their count.
std::size_t up_to_four_digits(std::uint32_t v, std::uint8_t* out) {
  if (v < 10) {
    out[0] = static_cast<std::uint8_t>('0' + v);
    return 1;
  }
  if (v < 100) {
    std::memcpy(out, kDigitPairs.data() + 2 * v, 2);
    return 2;
  }
  if (v < 1000) {
    out[0] = static_cast<std::uint8_t>('0' + v / 100);
    std::memcpy(out + 1, kDigitPairs.data() + 2 * (v % 100), 2);
    return 3;
  }
  four_digits(v, out);
  return 4;
}
}  // namespace

std::size_t format_int(std::int32_t n, std::uint8_t* out) {
  // Digits are made from the magnitude as unsigned, so -2147483648 has one.
  // Groups of four digits are independent of each other, so they do not
  // wait on one long chain of divisions.
  const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::size_t len = 0;
  if (n < 0) out[len++] = '-';
  if (magnitude < 10000) return len + up_to_four_digits(magnitude, out + len);
  if (magnitude < 100000000) {
    len += up_to_four_digits(magnitude / 10000, out + len);
    four_digits(magnitude % 10000, out + len);
    return len + 4;
  }
  len += up_to_four_digits(magnitude / 100000000, out + len);
  const std::uint32_t rest = magnitude % 100000000;
  four_digits(rest / 10000, out + len);
  four_digits(rest % 10000, out + len + 4);
  return len + 8;
}

void push_int(std::int32_t n) {
  std::uint8_t text[12];
  push_text(text, format_int(n, text));
}

void push_real(double x) {
  std::uint8_t holder[64];
  real_to_text(x, holder);
  push_counted(holder);
}

void pop_free() {
  if (main_depth <= 0) return;
  lang::release(main_slot(main_depth));
  --main_depth;
}

namespace {
// The integer rule on a main-stack text, whose span of 258 bytes can always
// be read: a text of one to eight digits is read eight bytes at once.
[[gnu::always_inline]] inline std::int32_t text_int(const std::uint8_t* t) {
  const std::uint32_t len = t[0];
  if (len == 1 && static_cast<std::uint32_t>(t[1] - '0') <= 9) return t[1] - '0';
  if (len - 1u < 8u) {
    std::uint64_t chunk;
    std::memcpy(&chunk, t + 1, 8);
    if (len < 8) {  // the characters past the text become leading zeros
      const std::uint32_t shift = 8 * (8 - len);
      chunk = (chunk << shift) | (0x3030303030303030ull >> (64 - shift));
    }
    const bool all_digits =
        (((chunk + 0x4646464646464646ull) | (chunk - 0x3030303030303030ull)) & 0x8080808080808080ull) == 0;
    if (all_digits) {
      chunk -= 0x3030303030303030ull;
      chunk = chunk * 10 + (chunk >> 8);
      chunk = (((chunk & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
               (((chunk >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
              32;
      return static_cast<std::int32_t>(chunk);
    }
  }
  return int_rule(t + 1, len);
}
}  // namespace

std::int32_t pop_int() {
  if (main_depth <= 0) return 0;
  const Addr a = main_slot(main_depth);
  const std::uint8_t* t = text_for_reading(a);
  const std::int32_t v = text_int(t);
  lang::release(a);
  --main_depth;
  return v;
}

std::int32_t top_int() {
  if (main_depth <= 0) return 0;
  return text_int(read_item(1));
}

namespace {
// Makes the counted text at `p`, which has room for 13 characters, the "%d"
// text of n.
void write_int(std::uint8_t* p, std::int32_t n) {
  const std::size_t len = format_int(n, p + 1);
  p[0] = static_cast<std::uint8_t>(len);
  p[len + 1] = 0;
}

// The top text's own block when it is a block of one granule, which a pop
// and a push of a short text would hand out again; nullptr otherwise.
std::uint8_t* top_granule_block() { return main_depth > 0 ? lang::granule_block_host(main_slot(main_depth)) : nullptr; }

// The top text becomes the short text `chars` (at most 13 characters).
void replace_top_short(const std::uint8_t* chars, std::size_t len) {
  if (std::uint8_t* p = top_granule_block()) {
    p[0] = static_cast<std::uint8_t>(len);
    for (std::size_t i = 0; i < len; ++i) p[1 + i] = chars[i];
    p[len + 1] = 0;
  } else if (main_depth > 0) {
    replace_item(1, chars, len);
  } else {
    push_text(chars, len);
  }
}
}  // namespace

void replace_top_int(std::int32_t n) {
  if (std::uint8_t* p = top_granule_block()) {  // the digits go straight into the block
    write_int(p, n);
    return;
  }
  std::uint8_t text[12];
  replace_top_short(text, format_int(n, text));
}

void combine_top_ints(std::int32_t (*op)(std::int32_t, std::int32_t)) {
  if (main_depth >= 2) {
    // Two blocks of one granule each, as short texts have: both are read in
    // place, the top block goes back, and the digits go into the other one.
    const Addr top = main_slot(main_depth);
    const Addr below = main_slot(main_depth - 1);
    if (top != below && lang::quick_block_granules(top) == 1) {
      if (std::uint8_t* p = lang::granule_block_host(below)) {
        const std::int32_t b = text_int(text_for_reading(top));
        const std::int32_t a = text_int(p);
        lang::release(top);
        --main_depth;
        write_int(p, op(a, b));
        return;
      }
    }
  }
  const std::int32_t b = pop_int();
  replace_top_int(op(top_int(), b));
}

bool push_and_add_literal(const std::uint8_t* literal, std::int32_t value) {
  if (literal[0] > 13 || main_depth < 1 || main_depth >= kMainMax) return false;
  const Addr below = main_slot(main_depth);
  const Addr spare = lang::next_recycled_block(16);
  if (spare == 0 || spare == below) return false;
  std::uint8_t* p = lang::granule_block_host(below);
  if (!p) return false;
  // The literal's block would be handed out and given back at once: only its
  // bytes and the slot above the top keep a trace of it.
  std::memcpy(lang::new_block_host(spare), literal, 16);
  set_main_slot(main_depth + 1, spare);
  write_int(p, wrap_add(text_int(p), value));
  return true;
}

void replace_top_flag(bool yes) {
  const std::uint8_t flag = yes ? 'y' : 'n';
  replace_top_short(&flag, 1);
}

double pop_real() {
  if (main_depth <= 0) return 0.0;
  const double v = text_to_real(read_item(1));
  pop_free();
  return v;
}

void pop_into(std::uint8_t* holder) {
  if (main_depth <= 0) {
    holder[0] = 0;
    holder[1] = 0;
    return;
  }
  std::uint8_t* t = main_item(1);
  if (t[0] > 250) t[0] = 250;
  std::memcpy(holder, t, t[0] + 1u);
  holder[t[0] + 1] = 0;
  pop_free();
}

std::int32_t int_rule(const std::uint8_t* s, std::size_t len) {
  if (len == 0) return 0;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '-') {
    negative = true;
    i = 1;
  } else if (s[0] == '+') {
    i = 1;
  }
  std::uint32_t v = 0;  // wraps silently, as 32-bit arithmetic did
  for (; i < len; ++i) {
    const auto digit = static_cast<std::uint32_t>(s[i] - '0');
    if (digit > 9) break;
    v = v * 10u + digit;
  }
  if (negative) v = 0u - v;
  return static_cast<std::int32_t>(v);
}

std::int32_t text_to_int(const std::uint8_t* ct) { return int_rule(ct + 1, ct[0]); }

void int_to_text(std::int32_t n, std::uint8_t* holder) {
  holder[0] = static_cast<std::uint8_t>(format_int(n, holder + 1));
}

int real_to_text(double x, std::uint8_t* holder) {
  char buf[64];
  int len = std::snprintf(buf, sizeof buf, "%.*g", 12, x);
  if (len < 0) len = 0;
  if (len > 60) len = 60;
  holder[0] = static_cast<std::uint8_t>(len);
  std::memcpy(holder + 1, buf, static_cast<std::size_t>(len));
  holder[len + 1] = 0;
  return len;
}

double real_rule(const std::uint8_t* s, std::size_t len) {
  if (len == 0) return 0.0;
  std::size_t e = 0;
  while (e < len && s[e] != 'e' && s[e] != 'E') ++e;
  if (e == 0) return 0.0;
  // Mantissa, with a 0 put in front of a leading point (cut to 250).
  std::uint8_t m[260];
  std::size_t mlen = 0;
  if (s[0] == '.') {
    m[mlen++] = '0';
    for (std::size_t i = 0; i < e && mlen < 250; ++i) m[mlen++] = s[i];
  } else {
    for (std::size_t i = 0; i < e && i < 255; ++i) m[mlen++] = s[i];
  }
  std::size_t i = 0;
  bool negative = false;
  if (m[0] == '-') {
    negative = true;
    i = 1;
  } else if (m[0] == '+') {
    i = 1;
  }
  double value = 0.0, scale = 1.0;
  bool fraction = false;
  for (; i < mlen; ++i) {
    const std::uint8_t c = m[i];
    if (c == '.') {
      fraction = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (fraction) {
      scale *= 10.0;
      value += (c - '0') / scale;
    } else {
      value = value * 10.0 + (c - '0');
    }
  }
  if (negative) value = -value;
  if (e < len && e + 1 < len) {
    const std::int32_t ex = int_rule(s + e + 1, len - e - 1);
    if (ex >= 0)
      value *= std::pow(10.0, ex);
    else
      value /= std::pow(10.0, -static_cast<double>(ex));
  }
  return value;
}

double text_to_real(const std::uint8_t* ct) { return real_rule(ct + 1, ct[0]); }

void tidy_number_text(std::uint8_t* ct) {
  std::size_t len = ct[0];
  if (len == 0) return;
  std::uint8_t* s = ct + 1;
  if (s[0] == ' ') {
    std::size_t first = 1;
    while (first < len && s[first] == ' ') ++first;
    if (first < len) {
      std::memmove(s, s + first, len - first);
      len -= first;
    }
  }
  bool point = false, exponent = false;
  for (std::size_t i = 0; i < len; ++i) {
    if (s[i] == '.') point = true;
    if (s[i] == 'e' || s[i] == 'E') exponent = true;
  }
  if (point && !exponent && s[len - 1] == '0') {
    while (len > 0 && s[len - 1] == '0') --len;
    if (len > 0 && s[len - 1] == '.') s[len++] = '0';
  }
  if (len >= 2 && s[len - 2] == '.' && s[len - 1] == '0') {
    if (len == 2) {
      s[0] = '0';
      len = 1;
    } else {
      len -= 2;
    }
  }
  ct[0] = static_cast<std::uint8_t>(len);
}

namespace {
// The body of the current literal: the word as written, less its first character.
const std::uint8_t* literal_body(std::size_t& len) {
  len = next_word[0] > 0 ? next_word[0] - 1u : 0u;
  return next_word + 2;
}
}  // namespace

void push_rich_literal() {
  std::size_t len;
  const std::uint8_t* b = literal_body(len);
  rich_push(real_rule(b, len));
}

void push_simple_literal() {
  std::size_t len;
  const std::uint8_t* b = literal_body(len);
  simple_push(int_rule(b, len));
}

void push_var_literal() {
  std::size_t len;
  const std::uint8_t* b = literal_body(len);
  var_push(int_rule(b, len));
}

void push_char_literal() {
  const std::size_t len = next_word[0];
  if (len < 2 || next_word[len] != '\'') return;
  const std::int32_t v = len == 2 ? 0 : int_rule(next_word + 2, len - 2);
  push_char(static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace korva
