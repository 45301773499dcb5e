// Raw memory at addresses that travel on the main stack: words and bytes,
// blocks from getmem, copies between blocks, texts stored in memory and the
// fills that take their operands from the var stack. Every access reaches
// only the block its address starts (stacks/array_cells.hpp).
#include <algorithm>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/number_text.hpp"

namespace korva {

namespace {

// Bytes per row of the picture-buffer grid that `em` writes into.
constexpr std::int64_t kGridRow = 200;

// ( src dst count -- ) with both blocks in reach.
template <typename Copy>
void block_copy(Copy copy) {
  if (!main_has(3)) return;
  const std::int32_t count = fromstk();
  const Reach dst(as_addr(fromstk()));
  const Reach src(as_addr(fromstk()));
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

void VELTRAMONIpeek() {
  if (!main_has(1)) return;
  tostk(array_cell(as_addr(fromstk()), 0));  // address 0 reads nothing: 0
}
void VELTRAMONImem_signgreater() { VELTRAMONIpeek(); }

void VELTRAMONIpoke() {
  if (!main_has(2)) return;
  const Addr a = as_addr(fromstk());
  const std::int32_t v = fromstk();
  if (a != 0) set_array_cell(a, 0, v);
}
void VELTRAMONI_signgreater_mem() { VELTRAMONIpoke(); }

void VELTRAMONIbytemem_signgreater() {
  if (!main_has(1)) return;
  tostk(static_cast<std::int8_t>(Reach(as_addr(fromstk())).byte(0)));
}

void VELTRAMONI_signgreater_bytemem() {
  if (!main_has(2)) return;
  const Addr a = as_addr(fromstk());
  Reach(a).set_byte(0, static_cast<std::uint8_t>(fromstk()));
}

void VELTRAMONIem() {
  if (!main_has(4)) return;
  const Reach base(as_addr(fromstk()));
  const std::int64_t row = fromstk();
  const std::int64_t column = fromstk();
  const std::int32_t v = fromstk();
  base.set_byte((row - 1) * kGridRow + (column - 1), static_cast<std::uint8_t>(v));
}

void VELTRAMONIgetmem() {
  if (!main_has(1)) return;
  const std::int32_t depth = main_depth;
  const std::int32_t n = fromstk();
  if (n > 0) {
    tostk(n);
    tostk(static_cast<std::int32_t>(lang::alloc(static_cast<std::uint32_t>(n))));
  } else {
    // The main stack's own slot table: slot k holds the k-th text's address.
    tostk(4 * depth);
    tostk(static_cast<std::int32_t>(main_slot_table));
  }
}

void VELTRAMONIfreemem() {
  if (!main_has(2)) return;
  const Addr a = as_addr(fromstk());
  pop_free();  // the size is not needed
  release_program_block(a);
}

void VELTRAMONIcopynums() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    const std::int64_t n = bounded(count, dst.last_cell() + 1);
    for (std::int64_t k = 0; k < n; ++k) dst.set_cell(k, src.cell(k));
  });
}

void VELTRAMONIcopynumshigh() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    for (std::int64_t k = bounded(count, dst.last_cell() + 1) - 1; k >= 0; --k) dst.set_cell(k, src.cell(k));
  });
}

void VELTRAMONIbytes2nums() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    const std::int64_t n = bounded(count, dst.last_cell() + 1);
    for (std::int64_t k = 0; k < n; ++k) dst.set_cell(k, src.byte(k));
  });
}

void VELTRAMONInums2bytes() {
  block_copy([](const Reach& src, const Reach& dst, std::int32_t count) {
    const std::int64_t n = bounded(count, static_cast<std::int64_t>(dst.size()));
    for (std::int64_t k = 0; k < n; ++k) dst.set_byte(k, static_cast<std::uint8_t>(src.cell(k)));
  });
}

void VELTRAMONIputtext() {
  if (!main_has(2)) return;
  const Reach dst(as_addr(fromstk()));
  const std::uint8_t* t = main_item(1);
  for (std::int64_t k = 0; k <= t[0]; ++k) dst.set_byte(k, t[k]);
  pop_free();
}

void VELTRAMONIgettext() {
  if (!main_has(1)) return;
  const Reach src(as_addr(fromstk()));
  std::uint8_t chars[255];
  const std::uint8_t len = src.byte(0);
  for (std::int64_t k = 0; k < len; ++k) chars[k] = src.byte(k + 1);
  push_text(chars, len);
}

void VELTRAMONIfillnums() {
  FillOperands f;
  if (!take_fill_operands(f) || f.count < 0) return;
  const Reach dst(f.addr);
  const std::int32_t v = static_cast<std::int8_t>(static_cast<std::uint8_t>(f.value));
  // Offsets 0 to count inclusive.
  const std::int64_t last = std::min<std::int64_t>(f.count, dst.last_cell());
  for (std::int64_t k = 0; k <= last; ++k) dst.set_cell(k, v);
}

void VELTRAMONIfillchar() {
  FillOperands f;
  if (!take_fill_operands(f) || f.count < 0) return;
  const Reach dst(f.addr);
  const std::int64_t last = std::min<std::int64_t>(f.count, static_cast<std::int64_t>(dst.size()) - 1);
  for (std::int64_t k = 0; k <= last; ++k) dst.set_byte(k, static_cast<std::uint8_t>(f.value));
}

}  // namespace korva
