#pragma once
// The var-stack frame that the matrix file and iteration words keep their
// walk in, so that a word run on each cell can read and steer it.
#include <cstdint>
#include <limits>

#include "core/executor.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/var_frames.hpp"

namespace korva::matrix_walk {

// Slot numbers (slot K is var-stack item K while the frame is on top).
inline constexpr std::int32_t kMatrix = 1;
inline constexpr std::int32_t kColumn = 2;
inline constexpr std::int32_t kRow = 3;
inline constexpr std::int32_t kLastRow = 4;
inline constexpr std::int32_t kLastColumn = 5;
inline constexpr std::int32_t kEndFlag = 6;  // file words
inline constexpr std::int32_t kWord = 6;     // iteration words: warp address
inline constexpr std::int32_t kValue = 11;   // forvpm, forvpm2

inline std::int32_t slot(std::int32_t k) { return var_slot(k); }
inline void set_slot(std::int32_t k, std::int32_t v) { set_var_slot(k, v); }

// Moves slot k on by one; false at the top of the number range, where a
// walk the word steered there ends.
inline bool advance(std::int32_t k) {
  if (slot(k) == std::numeric_limits<std::int32_t>::max()) return false;
  set_slot(k, slot(k) + 1);
  return true;
}

// Runs the word at `word` for one cell of a walk, by the nested call. False
// when the walk must end: the number was no code field (refused with a
// message and an abort), the word aborted the run, which emptied the var
// stack and the frame with it, or the run is ending (its flag cleared).
inline bool call_for_cell(Addr word) {
  const bool running = instruction_pointer != 0;
  const bool runnable = is_code_field(word);
  nested_call(word);
  return runnable && !(running && instruction_pointer == 0) && var_depth >= kFrameCells && keep_running != 0;
}

// Row count of a matrix and column count of its row i, each cut to the
// cells its block holds.
inline std::int32_t rows_of(Addr m) { return Reach(m).count(); }
inline std::int32_t columns_of(Addr m, std::int32_t i) { return Reach(as_addr(array_cell(m, i))).count(); }

}  // namespace korva::matrix_walk
