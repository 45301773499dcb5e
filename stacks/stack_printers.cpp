// The words that pop and print one item, and those that print a whole stack.
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

// The text is printed from where it lies on the main stack, so the pop has to come last.
void print_top_text(bool line_end) {
  if (main_depth <= 0) return;
  if (line_end)
    print_line(main_item(1));
  else
    print_text(main_item(1));
  pop_free();
}

// The depth is the index of the top cell, and cell 0 is no item: at depth 3 this reads cell 3 and
// leaves depth 2. On false, value is not written, so callers print only on true.
template <std::size_t N>
bool pop_cell(std::array<std::int32_t, N>& stack, std::int32_t& depth, std::int32_t& value) {
  if (depth < 1) return false;
  value = stack[static_cast<std::size_t>(depth--)];
  return true;
}

void print_rich(bool line_end) {
  if (rich_depth < 1) return;
  std::uint8_t t[64];
  real_to_text(rich_cells[static_cast<std::size_t>(rich_depth--)], t);
  tidy_number_text(t);
  // Byte 0 of t is the length and the characters follow it.
  console_write(t + 1, t[0]);
  if (line_end) console_putchar('\n');
}

template <std::size_t N>
void print_cells(const std::array<std::int32_t, N>& stack, std::int32_t depth) {
  // depth is a copy, so capping it at the array's last index bounds the loop without changing the
  // stack.
  if (depth > static_cast<std::int32_t>(N) - 1) depth = static_cast<std::int32_t>(N) - 1;
  print_line(" ");
  for (std::int32_t i = depth; i >= 1; --i) {
    // A break comes before the first cell and after every eleven: at depth 25, ahead of cells 25,
    // 14 and 3.
    if ((depth - i) % 11 == 0) print_line(" ");
    console_printf("%d  ", stack[static_cast<std::size_t>(i)]);
  }
  print_line(" ");
}

}  // namespace

void word_leftparen() { print_top_text(false); }
void word_leftparen_ln() { print_top_text(true); }
void word_pop() { print_top_text(true); }

void word_leftparen_s() {
  std::int32_t v;
  if (pop_cell(simple_cells, simple_depth, v)) print_int(v);
}
void word_leftparen_lns() {
  std::int32_t v;
  if (pop_cell(simple_cells, simple_depth, v)) print_int_line(v);
}
void word_leftparen_v() {
  std::int32_t v;
  if (pop_cell(var_cells, var_depth, v)) print_int(v);
}
void word_leftparen_lnv() {
  std::int32_t v;
  if (pop_cell(var_cells, var_depth, v)) print_int_line(v);
}
void word_leftparen_r() { print_rich(false); }
void word_leftparen_lnr() { print_rich(true); }

void word_simplestk() { print_cells(simple_cells, simple_depth); }
void word_varstk() { print_cells(var_cells, var_depth); }

void word_richstk() {
  print_line(" ");
  for (std::int32_t i = rich_depth; i >= 1; --i) console_printf("%.*g\n", 12, rich_cells[static_cast<std::size_t>(i)]);
}

void word_returnstk() {
  print_line(" ");
  // The loop ends at 2, so the bottom entry is left out: depth 3 prints cells 3 and 2, depth 1
  // prints none.
  for (std::int32_t i = return_depth; i >= 2; --i)
    console_printf("%d\n", static_cast<std::int32_t>(return_cells[static_cast<std::size_t>(i)]));
}

}  // namespace korva
