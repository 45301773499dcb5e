#pragma once
// Cells of integer arrays and matrices, and bytes and words of raw memory,
// reached from a program-given address plus a program-given offset.
//
// Addresses are trusted, offsets are not: an access reaches only as far as
// the block that starts at the address (the whole block, spare cells
// included), or, for an address inside a block or a table, the end of the
// language's memory. Anything beyond reads 0 and takes no write, so no index,
// count or position a program gives can touch memory outside its block.
//
// An int_array is one block of n + 4 cells: cell 0 holds n, cells 1..n the
// elements. An int_matrix is an int_array whose elements are the addresses
// of its row arrays.
#include <cstdint>

#include "platform/lang_memory.hpp"

namespace korva {

using lang::Addr;

// A program number taken as an address.
inline Addr as_addr(std::int32_t n) { return static_cast<Addr>(n); }

// The bytes a program may reach from `a`: [a, a + size()).
class Reach {
 public:
  explicit Reach(Addr a);
  Addr base() const { return base_; }
  std::uint64_t size() const { return size_; }
  // True when `len` bytes at byte offset `off` lie within reach.
  bool fits(std::int64_t off, std::uint32_t len) const {
    return off >= 0 && static_cast<std::uint64_t>(off) + len <= size_;
  }
  // Highest whole cell index in reach; -1 when not even cell 0 is.
  std::int64_t last_cell() const { return static_cast<std::int64_t>(size_ / 4) - 1; }

  std::int32_t cell(std::int64_t i) const { return i >= 0 && i <= last_cell() ? lang::rd32(at(4 * i)) : 0; }
  void set_cell(std::int64_t i, std::int32_t v) const {
    if (i >= 0 && i <= last_cell()) lang::wr32(at(4 * i), v);
  }
  std::uint8_t byte(std::int64_t off) const { return fits(off, 1) ? lang::rd8(at(off)) : 0; }
  void set_byte(std::int64_t off, std::uint8_t v) const {
    if (fits(off, 1)) lang::wr8(at(off), v);
  }
  // Cell 0 as an element count, cut to the cells in reach (0 when negative).
  std::int32_t count() const;

 private:
  Addr at(std::int64_t off) const { return base_ + static_cast<Addr>(off); }
  Addr base_;
  std::uint64_t size_;
};

inline std::int32_t array_cell(Addr a, std::int64_t i) { return Reach(a).cell(i); }
inline void set_array_cell(Addr a, std::int64_t i, std::int32_t v) { Reach(a).set_cell(i, v); }

// Element (i, j): cell j of the row whose address is cell i of the matrix.
inline std::int32_t matrix_cell(Addr m, std::int64_t i, std::int64_t j) {
  return array_cell(as_addr(array_cell(m, i)), j);
}
inline void set_matrix_cell(Addr m, std::int64_t i, std::int64_t j, std::int32_t v) {
  set_array_cell(as_addr(array_cell(m, i)), j, v);
}

// True when any of the `len` bytes from `a` lies in a block the environment
// runs on: the main stack's slot table (whose address getmem hands out), the
// compile buffer, code (definitions, variables, the built-in words' code
// fields, the executor's cells) and the names of the words. A program never
// frees such a block, nor fills it with a picture.
bool reaches_environment_block(Addr a, std::uint32_t len);

// Gives a block back, unless it is one the environment runs on.
void release_program_block(Addr a);

// A new array of n cells, all 0 (n + 4 cells of room); 0 when n is negative,
// too large for the language's memory, or the memory is full.
Addr new_array(std::int32_t n);

}  // namespace korva
