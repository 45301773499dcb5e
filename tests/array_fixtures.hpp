#pragma once
// Typed lines that build arrays and matrices for the end-to-end tests.
#include <string>
#include <vector>

namespace fixtures {

// Lines making the word `name` that pushes the address of a new array
// holding `values` (kept in a stack variable).
inline std::string array(const std::string& name, const std::vector<int>& values) {
  std::string s = "stkvar " + name + "cell\n//sublime " + name + " " + name + "cell peek super|\n" +
                  std::to_string(values.size()) + " %make " + name + "cell poke\n";
  for (std::size_t k = 0; k < values.size(); ++k)
    s += std::to_string(values[k]) + " " + std::to_string(k + 1) + " " + name + " %put\n";
  return s;
}

// Lines making the word `name` that pushes a new matrix with these rows (each
// row its own array), and `see<name>` printing every row.
inline std::string matrix(const std::string& name, const std::vector<std::vector<int>>& rows) {
  std::string s = "stkvar " + name + "cell\n//sublime " + name + " " + name + "cell peek super|\n" +
                  std::to_string(rows.size()) + " %make " + name + "cell poke\n//sublime see" + name;
  for (std::size_t i = 1; i <= rows.size(); ++i) s += " " + std::to_string(i) + " " + name + " %get %see";
  s += " super|\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string row = std::to_string(i + 1);
    s += std::to_string(rows[i].size()) + " %make " + row + " " + name + " %put\n";
    for (std::size_t j = 0; j < rows[i].size(); ++j)
      s += std::to_string(rows[i][j]) + " " + std::to_string(j + 1) + " " + row + " " + name + " pm\n";
  }
  return s;
}

}  // namespace fixtures
