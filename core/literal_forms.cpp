/*
 * Turns the current word into a value by its literal form and pushes it: three forms share a
 * helper that steps over the length byte and the prefix, while the character form checks its own
 * closing quote.
 */
#include "core/literal_forms.hpp"

#include <cstddef>
#include <cstdint>

#include "core/line_state.hpp"
#include "core/state.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/number_text.hpp"

namespace korva {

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
  // For '65' the count is 4: the closing quote sits at index 4 and the two digits start at index
  // 2. A lone quote is too short and pushes nothing.
  if (len < 2 || next_word[len] != '\'') return;
  const std::int32_t v = len == 2 ? 0 : int_rule(next_word + 2, len - 2);
  push_char(static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace korva
