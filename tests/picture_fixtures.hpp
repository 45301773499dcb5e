#pragma once
// Typed lines that make picture buffers, set their cells and print them, for
// the end-to-end tests.
#include <string>
#include <vector>

namespace fixtures {

// A cell (row, column) of a picture with a value.
struct Cell {
  int row;
  int column;
  int value = 0;
};

// Lines making the word `name` that pushes the address of a new picture
// buffer, cleared.
inline std::string picture(const std::string& name) {
  return "stkvar " + name + "cell\n//sublime " + name + " " + name + "cell peek super|\nram-sector-enable " + name +
         "cell poke\n" + name + " qvp-cleanse\n";
}

// A line setting the cells.
inline std::string set_cells(const std::string& name, const std::vector<Cell>& cells) {
  std::string s;
  for (const Cell& c : cells)
    s += std::to_string(c.value) + " " + std::to_string(c.column) + " " + std::to_string(c.row) + " " + name + " em ";
  return s + "\n";
}

// A line printing the cells at these places, one to a line.
inline std::string print_cells(const std::string& name, const std::vector<Cell>& cells) {
  std::string s;
  for (const Cell& c : cells) s += std::to_string(c.column) + " " + std::to_string(c.row) + " " + name + " ge pop ";
  return s + "\n";
}

// What print_cells prints when the cells hold their values.
inline std::string printed_values(const std::vector<Cell>& cells) {
  std::string s;
  for (const Cell& c : cells) s += std::to_string(c.value) + "\n";
  return s;
}

}  // namespace fixtures
