/*
 * Turns free text into names gtest accepts by reducing it to ASCII letters, digits and single
 * underscores. Titles are used whole, while inputs are cut short and get the row's index, since
 * two inputs can reduce to the same text.
 */
#include "tests/row_names.hpp"

namespace test_names {

namespace {

// Inputs are whole lines of program; their first words say enough.
constexpr std::size_t kInputLetters = 40;

// Explicit ranges keep the answer independent of the locale and well defined for negative char
// values; bytes of accented letters count as separators.
bool name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string sanitized(std::string_view text, std::size_t most) {
  std::string name;
  for (const char c : text) {
    if (name.size() >= most) break;
    if (name_character(c))
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

}  // namespace

std::string from_title(std::string_view title) {
  const std::string name = sanitized(title, std::string_view::npos);
  return name.empty() ? "untitled" : name;
}

// "7 2 -" as row 0 gives 7_2_0, and "+" as row 16 has no usable character and gives row_16.
std::string from_input(std::string_view input, std::size_t index) {
  const std::string start = sanitized(input, kInputLetters);
  return (start.empty() ? "row" : start) + "_" + std::to_string(index);
}

}  // namespace test_names
