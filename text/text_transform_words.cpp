// Words that change texts in their own blocks: case folds, slashes, code
// shifts, cutting to a length and removing or replacing a file-name suffix;
// and the case folds of a character code on the var stack.
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/main_stack.hpp"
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
  if (all_blanks(t)) return;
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

void word_uppercase() { upper_items(1); }
void word_upcm() { upper_items(1); }
void word_lowercase() { lower_top(); }
void word_lpcm() { lower_top(); }
void word_bothup() { upper_items(2); }
void word_threeup() { upper_items(3); }
void word_fourup() { upper_items(4); }

void word_getbslashes() {
  if (!main_has(1)) return;
  map_item(1, [](std::uint8_t c) -> std::uint8_t { return c == '/' ? '\\' : c; });
}

void word_getfslashes() {
  if (!main_has(1)) return;
  map_item(1, [](std::uint8_t c) -> std::uint8_t { return c == '\\' ? '/' : c; });
}

void word_addcase() {
  if (!main_has(2)) return;
  const auto shift = static_cast<std::uint8_t>(pop_int() & 0xFF);
  map_item(1, [shift](std::uint8_t c) { return static_cast<std::uint8_t>(c + shift); });
}

void word_setmaxlen() {
  if (!main_has(2)) return;
  std::int32_t k = pop_int();
  if (k < 0) k = 0;  // a length byte never claims more than the block holds
  std::uint8_t* t = main_item(1);
  if (k < t[0]) t[0] = static_cast<std::uint8_t>(k);
}

void word_rmsuffix() {
  if (!main_has(1)) return;
  cut_suffix(main_item(1));
}

void word_fixsuffix() {
  if (!main_has(2)) return;
  std::uint8_t* name = main_item(2);
  if (all_blanks(name)) {
    pop_free();
    return;
  }
  cut_suffix(name);
  word_concat();
}

void word_upc() {
  if (!var_has(1)) return;
  std::int32_t& c = var_cells[static_cast<std::size_t>(var_depth)];
  if (c >= 'a' && c <= 'z') c -= 32;
}

void word_lpc() {
  if (!var_has(1)) return;
  std::int32_t& c = var_cells[static_cast<std::size_t>(var_depth)];
  if (c >= 'A' && c <= 'Z') c += 32;
}

}  // namespace korva
