#pragma once
// The shape operations that the simple, rich and var stacks share: copies,
// reorders and the indexed words. Items count from the top (item 1 is the
// top, item k is cell depth - k + 1). Every operation checks the depth it
// needs and the room it fills, and otherwise leaves the stack alone.
#include <array>
#include <cstddef>
#include <cstdint>

#include "stacks/main_stack.hpp"

namespace korva {

template <typename T, std::size_t N>
class CellStack {
 public:
  static constexpr std::int32_t kMax = static_cast<std::int32_t>(N) - 1;

  CellStack(std::array<T, N>& cells, std::int32_t& depth) : cells_(cells), depth_(depth) {}

  bool has(std::int32_t n) const { return depth_ >= n; }
  bool room(std::int32_t n) const { return depth_ >= 0 && depth_ <= kMax - n; }

  // Item k, valid when has(k). The top cell is cell `depth`, which is cell 0
  // on an empty stack.
  T& item(std::int32_t k) { return cells_[static_cast<std::size_t>(depth_ - k + 1)]; }
  T& top() { return cells_[static_cast<std::size_t>(depth_ < 0 ? 0 : depth_)]; }

  bool push(T v) {
    if (!room(1)) return false;
    cells_[static_cast<std::size_t>(++depth_)] = v;
    return true;
  }
  bool drop(std::int32_t n = 1) {
    if (!has(n)) return false;
    depth_ -= n;
    return true;
  }

  // ( x_n .. x_1 -- x_n .. x_1 x_n .. x_1 ): the copies keep their order.
  void copy_top(std::int32_t n) {
    if (!has(n) || !room(n)) return;
    for (std::int32_t i = 0; i < n; ++i) push(item(n));
  }
  // Pushes a copy of item k.
  void copy_item(std::int32_t k) {
    if (k < 1 || !has(k)) return;
    push(item(k));
  }
  // ( a b -- b a )
  void swap_top() {
    if (!has(2)) return;
    const T b = item(1);
    item(1) = item(2);
    item(2) = b;
  }
  // Moves item k to the top; the items above it move down one cell.
  void select(std::int32_t k) {
    if (k < 1 || !has(k)) return;
    const T kept = item(k);
    for (std::int32_t i = k; i > 1; --i) item(i) = item(i - 1);
    item(1) = kept;
  }
  // Removes item k; the items above it move down one cell.
  void remove(std::int32_t k) {
    if (k < 1 || !has(k)) return;
    for (std::int32_t i = k; i > 1; --i) item(i) = item(i - 1);
    --depth_;
  }

  // The indexed words take k from the main stack whenever it holds a text.
  void pick_from_main() {
    if (!main_has(1)) return;
    copy_item(pop_int());
  }
  void select_from_main() {
    if (!main_has(1)) return;
    select(pop_int());
  }
  void remove_from_main() {
    if (!main_has(1)) return;
    remove(pop_int());
  }

  // Slot k (item k) for the window and frame words. Storing deepens the
  // stack to k first: the items move up, the new deepest cells hold 1.
  void store_deepening(std::int32_t k, T v) {
    if (k < 1 || k > kMax) return;
    if (depth_ < k) {
      const std::int32_t gap = k - depth_;
      for (std::int32_t i = depth_; i >= 1; --i) cells_[static_cast<std::size_t>(i + gap)] = cells_[static_cast<std::size_t>(i)];
      for (std::int32_t i = 1; i <= gap; ++i) cells_[static_cast<std::size_t>(i)] = T(1);
      depth_ = k;
    }
    item(k) = v;
  }

 private:
  std::array<T, N>& cells_;
  std::int32_t& depth_;
};

inline CellStack<std::int32_t, kSimpleSlots> simple_stack() { return {simple_cells, simple_depth}; }
inline CellStack<double, kRichSlots> rich_stack() { return {rich_cells, rich_depth}; }
inline CellStack<std::int32_t, kVarSlots> var_stack() { return {var_cells, var_depth}; }

}  // namespace korva
