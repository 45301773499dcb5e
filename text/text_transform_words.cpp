// Words that change texts in their own blocks: case folds, slashes, code
// shifts, cutting to a length and removing or replacing a file-name suffix;
// and the case folds of a character code on the var stack.
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/number_text.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

template <typename Map>
void map_item(std::int32_t k, Map map) {
  std::uint8_t* t = main_item(k);
  for (int i = 1; i <= t[0]; ++i) t[i] = map(t[i]);
}

void upper_items(std::int32_t count) {
  if (!main_has(count)) return;
  for (std::int32_t k = 1; k <= count; ++k) map_item(k, fold_upper);
}

void lower_top() {
  if (!main_has(1)) return;
  map_item(1, fold_lower);
}

// Cuts trailing blanks and a suffix (a point among the last four non-blank
// characters and all after it) by lowering the length byte only.
void cut_suffix(std::uint8_t* t) {
  if (check_if_spaces(t)) return;
  int e = t[0];
  while (t[e] == ' ') --e;
  const int lo = e - 3 < 1 ? 1 : e - 3;
  int len = e;
  for (int d = e; d >= lo; --d)
    if (t[d] == '.') {
      len = d - 1;
      break;
    }
  t[0] = static_cast<std::uint8_t>(len);
}

}  // namespace

void VELTRAMONIuppercase() { upper_items(1); }
void VELTRAMONIupcm() { upper_items(1); }
void VELTRAMONIlowercase() { lower_top(); }
void VELTRAMONIlpcm() { lower_top(); }
void VELTRAMONIbothup() { upper_items(2); }
void VELTRAMONIthreeup() { upper_items(3); }
void VELTRAMONIfourup() { upper_items(4); }

void VELTRAMONIgetbslashes() {
  if (!main_has(1)) return;
  map_item(1, [](std::uint8_t c) -> std::uint8_t { return c == '/' ? '\\' : c; });
}

void VELTRAMONIgetfslashes() {
  if (!main_has(1)) return;
  map_item(1, [](std::uint8_t c) -> std::uint8_t { return c == '\\' ? '/' : c; });
}

void VELTRAMONIaddcase() {
  if (!main_has(2)) return;
  const auto shift = static_cast<std::uint8_t>(pop_int() & 0xFF);
  map_item(1, [shift](std::uint8_t c) { return static_cast<std::uint8_t>(c + shift); });
}

void VELTRAMONIsetmaxlen() {
  if (!main_has(2)) return;
  std::int32_t k = pop_int();
  if (k < 0) k = 0;  // a length byte never claims more than the block holds
  std::uint8_t* t = main_item(1);
  if (k < t[0]) t[0] = static_cast<std::uint8_t>(k);
}

void VELTRAMONIrmsuffix() {
  if (!main_has(1)) return;
  cut_suffix(main_item(1));
}

void VELTRAMONIfixsuffix() {
  if (!main_has(2)) return;
  std::uint8_t* name = main_item(2);
  if (check_if_spaces(name)) {
    pop_free();
    return;
  }
  cut_suffix(name);
  VELTRAMONIconcat();
}

void VELTRAMONIupc() {
  if (!var_has(1)) return;
  std::int32_t& c = var_cells[static_cast<std::size_t>(var_depth)];
  if (c >= 'a' && c <= 'z') c -= 32;
}

void VELTRAMONIlpc() {
  if (!var_has(1)) return;
  std::int32_t& c = var_cells[static_cast<std::size_t>(var_depth)];
  if (c >= 'A' && c <= 'Z') c += 32;
}

}  // namespace korva
