#pragma once
// Texts on and off the main stack: pushes, pops and the replace of the top.
// Numbers go by the rules of stacks/number_text.hpp.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/state.hpp"

namespace korva {

// Pushes. Each text is a block of length + 3 bytes; a push on a full stack
// (or with the memory exhausted) does nothing.
void push_text(const std::uint8_t* chars, std::size_t len);
void push_counted(const std::uint8_t* ct);  // a counted text
// A counted text with its final 0 in whole 16-byte granules (zeros after).
// Short ones, which most literals are, take one granule block and one copy.
inline void push_granule_text(const std::uint8_t* text) {
  if (text[0] > kShortTextMax) {
    push_counted(text);
    return;
  }
  if (main_depth >= kMainMax) return;
  const Addr a = lang::alloc(16);
  if (a == 0) return;
  std::memcpy(lang::new_block_host(a), text, 16);
  set_main_slot(++main_depth, a);
}
void push_cstring(const char* s);
void push_char(std::uint8_t c);  // one-character text
void push_flag(bool yes);        // "y" or "n"
void push_int(std::int32_t n);
void push_real(double x);  // the "%.*g" text at precision 12

// Pops and frees the top text (does nothing on an empty stack).
void pop_free();
// Pops the top text and reads it by the integer rule; 0 on an empty stack.
std::int32_t pop_int();
// The top text read by the integer rule, left on the stack; 0 when empty.
std::int32_t top_int();
// The top text becomes the "%d" text of n, or the flag; as a pop and a push.
void replace_top_int(std::int32_t n);
void replace_top_flag(bool yes);
// Pops the top text and reads it by the real rule; 0.0 on an empty stack.
double pop_real();
// Pops the top text into a holder (capped at 250 characters, zero after it).
void pop_into(std::uint8_t* holder);

}  // namespace korva
