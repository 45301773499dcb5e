#include "stacks/main_stack.hpp"

#include "stacks/int_digits.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"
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

void push_char(std::uint8_t c) { push_text(&c, 1); }
void push_flag(bool yes) { push_char(yes ? 'y' : 'n'); }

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

std::int32_t pop_int() {
  if (main_depth <= 0) return 0;
  const Addr a = main_slot(main_depth);
  const std::uint8_t* t = text_for_reading(a);
  const std::int32_t v = read_int_text(t);
  lang::release(a);
  --main_depth;
  return v;
}

std::int32_t top_int() {
  if (main_depth <= 0) return 0;
  return read_int_text(read_item(1));
}

namespace {
// The top text's own block when it is a block of one granule, which a pop
// and a push of a short text would hand out again; nullptr otherwise.
std::uint8_t* top_granule_block() { return main_depth > 0 ? lang::granule_block_host(main_slot(main_depth)) : nullptr; }

// The top text becomes the short text `chars` (at most kShortTextMax characters).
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
    write_int_text(p, n);
    return;
  }
  std::uint8_t text[12];
  replace_top_short(text, format_int(n, text));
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
  if (t[0] > kTextCap) t[0] = kTextCap;
  std::memcpy(holder, t, t[0] + 1u);
  holder[t[0] + 1] = 0;
  pop_free();
}

}  // namespace korva
