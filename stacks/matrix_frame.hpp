#pragma once
// The var-stack frame that the matrix file and iteration words keep their
// walk in, so that a word run on each cell can read and steer it.
#include <cstdint>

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

// Row count of a matrix and column count of its row i, each cut to the
// cells its block holds.
inline std::int32_t rows_of(Addr m) { return Reach(m).count(); }
inline std::int32_t columns_of(Addr m, std::int32_t i) { return Reach(as_addr(array_cell(m, i))).count(); }

}  // namespace korva::matrix_walk
