#pragma once
// Names for the rows of parameterised tables. gtest calls a row by its
// index, and ctest then shows the row's raw bytes; these name it by what it
// checks, so that a failing row says which it is. gtest takes only letters,
// digits and '_' in a name, and the names of one table must differ.
//
//   INSTANTIATE_TEST_SUITE_P(Moves, StackWords, ::testing::Values(...), named_by_input<&Case::input>);
#include <cstddef>
#include <string>
#include <string_view>

namespace test_names {

// The title, each run of other characters made one '_'. Titles differ
// within their table (gtest stops on a name given twice).
std::string from_title(std::string_view title);
// The start of the input so, then the row's index, which keeps rows of like
// input apart.
std::string from_input(std::string_view input, std::size_t index);

}  // namespace test_names

// Name generators, given the field (a member pointer) that names a row.
template <auto title>
inline constexpr auto named_by_title = [](const auto& row) { return test_names::from_title(row.param.*title); };
template <auto input>
inline constexpr auto named_by_input = [](const auto& row) {
  return test_names::from_input(row.param.*input, row.index);
};
