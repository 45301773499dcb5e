// Raw memory at addresses that travel on the main stack: words and bytes,
// blocks from getmem, copies between blocks, texts stored in memory and the
// fills that take their operands from the var stack. Every access reaches
// only the block its address starts (stacks/array_cells.hpp).
#include <algorithm>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

// Bytes per row of the picture-buffer grid that `em` writes into.
constexpr std::int64_t kGridRow = 200;

// ( src dst count -- ) with both blocks in reach.
template <typename Copy>
void block_copy(Copy copy) {
  if (!main_has(3)) return;
  const std::int32_t count = pop_int();
  const Reach dst(as_addr(pop_int()));
  const Reach src(as_addr(pop_int()));
  if (count > 0) copy(src, dst, count);
}

// Count of units the destination can take at most: later ones are ignored.
std::int64_t bounded(std::int32_t count, std::int64_t room) { return std::min<std::int64_t>(count, room); }

// Takes var ( addr count value -- ).
struct FillOperands {
  Addr addr;
  std::int32_t count;
  std::int32_t value;
};
bool take_fill_operands(FillOperands& f) {
  if (!var_has(3)) return false;
  f.value = var_cells[static_cast<std::size_t>(var_depth)];
  f.count = var_cells[static_cast<std::size_t>(var_depth - 1)];
  f.addr = as_addr(var_cells[static_cast<std::size_t>(var_depth - 2)]);
  var_depth -= 3;
  return true;
}

}  // namespace

void word_peek() {
  if (!main_has(1)) return;
  push_int(array_cell(as_addr(pop_int()), 0));  // address 0 reads nothing: 0
}
void word_mem_greater() { word_peek(); }

void word_poke() {
  if (!main_has(2)) return;
  const Addr a = as_addr(pop_int());
  const std::int32_t v = pop_int();
  if (a != 0) set_array_cell(a, 0, v);
}
void word_greater_mem() { word_poke(); }

void word_bytemem_greater() {
  if (!main_has(1)) return;
  push_int(static_cast<std::int8_t>(Reach(as_addr(pop_int())).byte(0)));
}

void word_greater_bytemem() {
  if (!main_has(2)) return;
  const Addr a = as_addr(pop_int());
  Reach(a).set_byte(0, static_cast<std::uint8_t>(pop_int()));
}

void word_em() {
  if (!main_has(4)) return;
  const Reach base(as_addr(pop_int()));
  const std::int64_t row = pop_int();
  const std::int64_t column = pop_int();
  const std::int32_t v = pop_int();
  base.set_byte((row - 1) * kGridRow + (column - 1), static_cast<std::uint8_t>(v));
}

void word_getmem() {
  if (!main_has(1)) return;
  const std::int32_t depth = main_depth;
  const std::int32_t n = pop_int();
  if (n > 0) {
    push_int(n);
    push_int(static_cast<std::int32_t>(lang::alloc(static_cast<std::uint32_t>(n))));
  } else {
    // The main stack's own slot table: slot k holds the k-th text's address.
    push_int(4 * depth);
    push_int(static_cast<std::int32_t>(main_slot_table));
  }
}

void word_freemem() {
  if (!main_has(2)) return;
  const Addr a = as_addr(pop_int());
  pop_free();  // the size is not needed
  release_program_block(a);
}

void word_copynums() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    const std::int64_t n = bounded(count, dst.last_cell() + 1);
    for (std::int64_t k = 0; k < n; ++k) dst.set_cell(k, src.cell(k));
  });
}

void word_copynumshigh() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    for (std::int64_t k = bounded(count, dst.last_cell() + 1) - 1; k >= 0; --k) dst.set_cell(k, src.cell(k));
  });
}

void word_bytes2nums() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    const std::int64_t n = bounded(count, dst.last_cell() + 1);
    for (std::int64_t k = 0; k < n; ++k) dst.set_cell(k, src.byte(k));
  });
}

void word_nums2bytes() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    const std::int64_t n = bounded(count, static_cast<std::int64_t>(dst.size()));
    for (std::int64_t k = 0; k < n; ++k) dst.set_byte(k, static_cast<std::uint8_t>(src.cell(k)));
  });
}

void word_puttext() {
  if (!main_has(2)) return;
  const Reach dst(as_addr(pop_int()));
  const std::uint8_t* t = main_item(1);
  for (std::int64_t k = 0; k <= t[0]; ++k) dst.set_byte(k, t[k]);
  pop_free();
}

void word_gettext() {
  if (!main_has(1)) return;
  const Reach src(as_addr(pop_int()));
  std::uint8_t chars[255];
  const std::uint8_t len = src.byte(0);
  for (std::int64_t k = 0; k < len; ++k) chars[k] = src.byte(k + 1);
  push_text(chars, len);
}

void word_fillnums() {
  FillOperands f;
  if (!take_fill_operands(f) || f.count < 0) return;
  const Reach dst(f.addr);
  const std::int32_t v = static_cast<std::int8_t>(static_cast<std::uint8_t>(f.value));
  // Offsets 0 to count inclusive.
  const std::int64_t last = std::min<std::int64_t>(f.count, dst.last_cell());
  for (std::int64_t k = 0; k <= last; ++k) dst.set_cell(k, v);
}

void word_fillchar() {
  FillOperands f;
  if (!take_fill_operands(f) || f.count < 0) return;
  const Reach dst(f.addr);
  const std::int64_t last = std::min<std::int64_t>(f.count, static_cast<std::int64_t>(dst.size()) - 1);
  for (std::int64_t k = 0; k <= last; ++k) dst.set_byte(k, static_cast<std::uint8_t>(f.value));
}

}  // namespace korva
