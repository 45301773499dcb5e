#pragma once
// Moving values across the main stack: pushing and popping texts, and the
// number-text rules every word relies on (text to integer, integer to text,
// reals both ways, the tidy form shown to users).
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
  if (text[0] > 13) {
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
void push_cstring_forward_slashes(const char* s);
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
// Pops b and makes the top text a the "%d" text of op(a, b): pop_int, then
// top_int and replace_top_int, in one go when both are short texts.
void combine_top_ints(std::int32_t (*op)(std::int32_t, std::int32_t));
// push_granule_text(literal) and then add, where `value` is the literal by
// the integer rule (a sub adds its negation): done when the text below is
// short and the literal would take a block given back before (whose bytes
// and slot are then left as that push and pop leave them). False, with
// nothing done, otherwise.
bool push_and_add_literal(const std::uint8_t* literal, std::int32_t value);
void replace_top_flag(bool yes);
// Pops the top text and reads it by the real rule; 0.0 on an empty stack.
double pop_real();
// Pops the top text into a holder (capped at 250 characters, zero after it).
void pop_into(std::uint8_t* holder);

// The rules themselves; the texts are counted texts and are left alone.
std::int32_t text_to_int(const std::uint8_t* ct);
void int_to_text(std::int32_t n, std::uint8_t* holder);
int real_to_text(double x, std::uint8_t* holder);
double text_to_real(const std::uint8_t* ct);
void tidy_number_text(std::uint8_t* ct);
// Writes n in decimal ("%d") to `out`, which holds at least 11 characters;
// gives the number of characters written.
std::size_t format_int(std::int32_t n, std::uint8_t* out);
// Integer and real rules over plain characters.
std::int32_t int_rule(const std::uint8_t* chars, std::size_t len);
double real_rule(const std::uint8_t* chars, std::size_t len);

// Literal forms, reading the current word as written.
void push_rich_literal();
void push_simple_literal();
void push_var_literal();
void push_char_literal();

}  // namespace korva
