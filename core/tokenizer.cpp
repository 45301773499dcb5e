/*
 * Cuts a counted line into words, one per call, reading on from line_position and leaving each
 * word in next_word. Quoted forms keep their delimiters, and the remark flags carry state from one
 * call to the next.
 */
#include "core/tokenizer.hpp"

#include <cstring>

#include "core/abort.hpp"
#include "core/line_state.hpp"
#include "text/console_output.hpp"

namespace korva {

std::uint8_t text_line[kTextHolder];
std::int32_t line_position = 1;
std::uint8_t next_word[kTextHolder];
std::uint8_t next_word_lowered[kTextHolder];
std::int32_t in_remark = 0;
std::int32_t in_long_remark = 0;
std::int32_t in_saved_long_remark = 0;
WordHook next_word_hook = no_word_hook;

void no_word_hook() {}

namespace {

// A tab is not among these, so it stays part of a word.
bool is_separator(std::uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == 8; }

void take_word(std::int32_t from, std::int32_t to) {  // positions, inclusive
  const std::int32_t n = to - from + 1;
  next_word[0] = static_cast<std::uint8_t>(n);
  std::memcpy(next_word + 1, text_line + from, static_cast<std::size_t>(n));
}

// Removes the character at position p of the line.
void drop_from_line(std::int32_t p) {
  const std::int32_t len = text_line[0];
  std::memmove(text_line + p, text_line + p + 1, static_cast<std::size_t>(len - p));
  text_line[0] = static_cast<std::uint8_t>(len - 1);
}

}  // namespace

void cut_next_word() {
  std::int32_t len = text_line[0];
  if (in_long_remark != 0) {
    std::int32_t p = line_position < 1 ? 1 : line_position;
    while (p <= len && text_line[p] != '{') ++p;
    // No closing brace on this line: the remark stays open, and next_word keeps its old content.
    if (p > len) return;
    in_long_remark = 0;
    line_position = p + 2;
  }
  in_remark = 0;
  std::int32_t pos = line_position;
  if (pos < 1 || pos > len) {
    next_word[0] = 0;
    return;
  }
  while (pos <= len && is_separator(text_line[pos])) ++pos;
  if (pos > len) {
    next_word[0] = 0;
    line_position = pos;
    return;
  }
  const std::int32_t q = pos;
  const std::uint8_t first = text_line[q];

  if (first == '}') {
    std::int32_t p = q + 1;
    for (;;) {
      // Read again on each pass, because dropping a doubled brace shortens the line.
      len = text_line[0];
      if (p > len) {
        print_line("    }...WITHOUT }?  ");
        abort_run();
        next_word[0] = 0;
        return;
      }
      if (text_line[p] != '}') {
        ++p;
        continue;
      }
      if (p == len) break;  // the line's last character closes the text
      if (text_line[p + 1] == '*') {
        in_remark = -1;
        line_position = p + 3;
        return;
      }
      if (text_line[p + 1] == '}') {
        // A doubled brace stands for one inside the text: }a}}b} becomes }a}b}, taken as positions
        // 1 to 5, and the next call starts at 6.
        drop_from_line(p + 1);
        ++p;
        continue;
      }
      break;
    }
    take_word(q, p);
    line_position = p + 1;
    return;
  }

  if (first == '\'') {
    std::int32_t p = q + 1;
    while (p <= len && text_line[p] != '\'') ++p;
    if (p > len) {
      print_line("   '...WITHOUT ' ?  ");
      next_word[0] = 0;
      line_position = len + 1;
      return;
    }
    take_word(q, p);
    line_position = p + 1;
    return;
  }

  std::int32_t p = q;
  while (p <= len && !is_separator(text_line[p])) ++p;
  take_word(q, p - 1);
  // Steps over the separator that ended the word, but at most to len + 1, where the next call
  // finds the line used up.
  line_position = p + 1 > len + 1 ? len + 1 : p + 1;
}

}  // namespace korva
