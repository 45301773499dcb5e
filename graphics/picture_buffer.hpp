#pragma once
// The 200 x 200 picture buffer: a block of the language's memory whose first
// 40000 bytes hold a picture row by row as palette indices (0 is empty). It
// is known to programs only by its address.
#include <cstddef>
#include <cstdint>

#include "platform/lang_memory.hpp"

namespace korva::picture {

inline constexpr int kSide = 200;
inline constexpr std::size_t kCells = 40000;          // kSide * kSide
inline constexpr std::uint32_t kBufferBytes = 44100;  // the block a program gets

// Byte offset of cell (row, column), both counted from 1. Rows and columns
// outside 1..200 give offsets outside the picture's rows as they are.
inline std::int64_t cell_offset(std::int64_t row, std::int64_t column) { return (row - 1) * kSide + (column - 1); }

// Host view of the picture at `a`, or nullptr when the block that starts
// there cannot hold 40000 bytes.
std::uint8_t* cells_at(lang::Addr a);

// The same for a word that writes a whole picture: also nullptr when the
// 40000 bytes would reach a block the environment runs on (code, the word
// tables, the main stack's slots), which no picture may fill.
std::uint8_t* writable_cells_at(lang::Addr a);

}  // namespace korva::picture
