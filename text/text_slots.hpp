#pragma once
// Replacing a text on the main stack by a new one of another length. Text
// blocks are exactly length + 3 bytes, so a word that lengthens a text must
// put a new block in the slot rather than write past the old one.
#include <cstddef>
#include <cstdint>

namespace korva {

// Item k from the top (1 = top) becomes a new text of `len` characters
// (at most 255). `chars` may point into the old text. When no block can be
// had, the item stays as it was.
void replace_item(std::int32_t k, const std::uint8_t* chars, std::size_t len);

// A text being built before it goes to the stack, never longer than 255.
struct TextBuilder {
  std::uint8_t chars[256];
  std::size_t len = 0;
  void add(std::uint8_t c) {
    if (len < 255) chars[len++] = c;
  }
  void add(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) add(p[i]);
  }
};

}  // namespace korva
