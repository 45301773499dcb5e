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
// Blocks the environment runs on are never a program's to give back: the
// main stack's slot table, the compile buffer, the word table and the names
// in it, and code (definitions, variables, executor cells). Freeing one let
// the next text take its place while it was still in use.
bool environment_block(Addr a) {
  if (a == main_slot_table || a == compile_buffer || a == builtin_code_fields) return true;
  if (inside_live_code(a) || holds_routine_number(a)) return true;
  for (std::int32_t i = 1; i <= builtin_count; ++i)
    if (builtin_names[static_cast<std::size_t>(i)] == a) return true;
  for (std::int32_t k = 1; k <= newest_definition; ++k)
    if (definition_name_texts[static_cast<std::size_t>(k)] == a) return true;
  return false;
}
}  // namespace

void release_program_block(Addr a) {
  if (!environment_block(a)) lang::release(a);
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
