#include "stacks/array_cells.hpp"

#include <algorithm>

#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/state.hpp"
#include "core/word_table.hpp"

namespace korva {

Reach::Reach(Addr a) : base_(a), size_(0) {
  if (!lang::in_region(a)) return;
  if (const std::uint32_t block = lang::block_size(a); block != 0)
    size_ = block;
  else
    size_ = static_cast<std::uint64_t>(lang::kBias) + lang::kSize - a;
}

std::int32_t Reach::count() const {
  const std::int64_t n = std::min<std::int64_t>(cell(0), last_cell());
  return n > 0 ? static_cast<std::int32_t>(n) : 0;
}

namespace {
// True when [a, a + len) and the live block at `block` share a byte.
bool overlaps(Addr block, Addr a, std::uint32_t len) {
  if (block == 0 || std::uint64_t{block} >= std::uint64_t{a} + len) return false;
  return std::uint64_t{a} < std::uint64_t{block} + std::max<std::uint32_t>(lang::block_size(block), 1);
}

// The same for a word's name: a text of at most 255 characters in a block
// of at most 272 bytes, so that names wholly before or after the range are
// passed over by comparing addresses alone.
bool name_overlaps(Addr name, Addr a, std::uint32_t len) {
  constexpr std::uint64_t kLargestNameBlock = 272;
  return std::uint64_t{name} + kLargestNameBlock > a && overlaps(name, a, len);
}
}  // namespace

// Freeing one of these let the next text take its place while it was still
// in use; filling one (a picture written over a word's code field) left no
// word that could run, bye included.
bool reaches_environment_block(Addr a, std::uint32_t len) {
  if (lang::holds_code(a, len) || inside_live_code(a)) return true;
  for (const Addr block : {main_slot_table, compile_buffer, builtin_code_fields})
    if (overlaps(block, a, len)) return true;
  for (std::int32_t i = 1; i <= builtin_count; ++i)
    if (name_overlaps(builtin_names[static_cast<std::size_t>(i)], a, len)) return true;
  for (std::int32_t k = 1; k <= newest_definition; ++k)
    if (name_overlaps(definition_name_texts[static_cast<std::size_t>(k)], a, len)) return true;
  return false;
}

// The executor's own cells are marked as code when they are made, so they
// are told from a program's block that holds the same words.
void release_program_block(Addr a) {
  if (!reaches_environment_block(a, 1)) lang::release(a);
}

Addr new_array(std::int32_t n) {
  if (n < 0) return 0;
  const std::uint64_t bytes = (static_cast<std::uint64_t>(n) + 4) * 4;
  if (bytes > lang::kSize) return 0;
  const Addr a = lang::alloc_zeroed(static_cast<std::uint32_t>(bytes));
  if (a) lang::wr32(a, n);
  return a;
}

}  // namespace korva
