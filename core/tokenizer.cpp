#include "core/tokenizer.hpp"

#include <cstring>

#include "core/abort.hpp"
#include "core/line_state.hpp"
#include "text/console_output.hpp"

namespace korva {

std::uint8_t textline[258];
std::int32_t currentpos_intextline = 1;
std::uint8_t nextword[258];
std::uint8_t nextwordcf[258];
std::int32_t a_remark = 0;
std::int32_t a_long_remark = 0;
std::int32_t a_long_remark_with_file_saving = 0;
WordHook nextword_highproc = naturiststrand;

void naturiststrand() {}

namespace {

bool is_separator(std::uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == 8; }

void take_word(std::int32_t from, std::int32_t to) {  // positions, inclusive
  const std::int32_t n = to - from + 1;
  nextword[0] = static_cast<std::uint8_t>(n);
  std::memcpy(nextword + 1, textline + from, static_cast<std::size_t>(n));
}

// Removes the character at position p of the line.
void drop_from_line(std::int32_t p) {
  const std::int32_t len = textline[0];
  std::memmove(textline + p, textline + p + 1, static_cast<std::size_t>(len - p));
  textline[0] = static_cast<std::uint8_t>(len - 1);
}

}  // namespace

void textline_nextword() {
  std::int32_t len = textline[0];
  if (a_long_remark != 0) {
    std::int32_t p = currentpos_intextline < 1 ? 1 : currentpos_intextline;
    while (p <= len && textline[p] != '{') ++p;
    if (p > len) return;
    a_long_remark = 0;
    currentpos_intextline = p + 2;
  }
  a_remark = 0;
  std::int32_t pos = currentpos_intextline;
  if (pos < 1 || pos > len) {
    nextword[0] = 0;
    return;
  }
  while (pos <= len && is_separator(textline[pos])) ++pos;
  if (pos > len) {
    nextword[0] = 0;
    currentpos_intextline = pos;
    return;
  }
  const std::int32_t q = pos;
  const std::uint8_t first = textline[q];

  if (first == '}') {
    std::int32_t p = q + 1;
    for (;;) {
      len = textline[0];
      if (p > len) {
        telln("    }...WITHOUT }?  ");
        chichi();
        nextword[0] = 0;
        return;
      }
      if (textline[p] != '}') {
        ++p;
        continue;
      }
      if (p == len) break;  // the line's last character closes the text
      if (textline[p + 1] == '*') {
        a_remark = -1;
        currentpos_intextline = p + 3;
        return;
      }
      if (textline[p + 1] == '}') {
        drop_from_line(p + 1);
        ++p;
        continue;
      }
      break;
    }
    take_word(q, p);
    currentpos_intextline = p + 1;
    return;
  }

  if (first == '\'') {
    std::int32_t p = q + 1;
    while (p <= len && textline[p] != '\'') ++p;
    if (p > len) {
      telln("   '...WITHOUT ' ?  ");
      nextword[0] = 0;
      currentpos_intextline = len + 1;
      return;
    }
    take_word(q, p);
    currentpos_intextline = p + 1;
    return;
  }

  std::int32_t p = q;
  while (p <= len && !is_separator(textline[p])) ++p;
  take_word(q, p - 1);
  currentpos_intextline = p + 1 > len + 1 ? len + 1 : p + 1;
}

}  // namespace korva
