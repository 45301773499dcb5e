// Sorting an index array by the data it points to, and the rows of a matrix
// by their first one, two or three cells. One non-recursive quicksort serves
// all four: median-of-three partitions, insertion sort for parts of at most
// seven items, and the larger part kept on a small stack of its own.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/array_cells.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

constexpr std::int64_t kInsertionLimit = 7;

// The sort stack: a block of s + 4 cells, cell 0 holding s and cells 1..s
// the pending (first, last) pairs; s = floor(log2 n) + 50.
class SortStack {
 public:
  explicit SortStack(std::int32_t n)
      : cells_(static_cast<std::int32_t>(std::floor(std::log2(static_cast<double>(n)))) + 50),
        block_(new_array(cells_)) {}
  ~SortStack() { lang::release(block_); }
  SortStack(const SortStack&) = delete;
  SortStack& operator=(const SortStack&) = delete;

  bool ready() const { return block_ != 0; }
  bool empty() const { return top_ == 0; }
  void push(std::int32_t first, std::int32_t last) {
    if (top_ + 2 > cells_) return;  // cannot happen: the stack holds log2 n pairs
    set_array_cell(block_, ++top_, first);
    set_array_cell(block_, ++top_, last);
  }
  void pop(std::int32_t& first, std::int32_t& last) {
    last = array_cell(block_, top_--);
    first = array_cell(block_, top_--);
  }

 private:
  std::int32_t cells_;
  Addr block_;
  std::int32_t top_ = 0;
};

// Items are cells 1..n of `items`; `greater(x, y)` compares the keys of two
// item values.
template <typename Greater>
void quicksort(const Reach& items, std::int32_t n, Greater greater) {
  if (n < 1) return;
  SortStack stack(n);
  if (!stack.ready()) return;
  auto x = [&](std::int32_t k) { return items.cell(k); };
  auto exchange = [&](std::int32_t a, std::int32_t b) {
    const std::int32_t t = x(a);
    items.set_cell(a, x(b));
    items.set_cell(b, t);
  };
  std::int32_t l = 1, ir = n;
  for (;;) {
    if (static_cast<std::int64_t>(ir) - l < kInsertionLimit) {
      for (std::int32_t j = l + 1; j <= ir; ++j) {
        const std::int32_t moving = x(j);
        std::int32_t i = j - 1;
        for (; i >= l && greater(x(i), moving); --i) items.set_cell(i + 1, x(i));
        items.set_cell(i + 1, moving);
      }
      if (stack.empty()) return;
      stack.pop(l, ir);
      continue;
    }
    const std::int32_t k = static_cast<std::int32_t>((static_cast<std::int64_t>(l) + ir) / 2);
    exchange(k, l + 1);
    if (greater(x(l + 1), x(ir))) exchange(l + 1, ir);
    if (greater(x(l), x(ir))) exchange(l, ir);
    if (greater(x(l + 1), x(l))) exchange(l + 1, l);
    const std::int32_t pivot = x(l);
    std::int32_t i = l + 1, j = ir;
    for (;;) {
      do ++i;
      while (greater(pivot, x(i)));
      do --j;
      while (greater(x(j), pivot));
      if (j < i) break;
      exchange(i, j);
    }
    exchange(l, j);
    if (static_cast<std::int64_t>(ir) - i + 1 >= static_cast<std::int64_t>(j) - l) {
      stack.push(i, ir);
      ir = j - 1;
    } else {
      stack.push(l, j - 1);
      l = i;
    }
  }
}

// ( matrix -- ): rows ordered by their first `keys` cells, left to right.
void sort_rows(std::int32_t keys) {
  if (!main_has(1)) return;
  const Reach matrix(as_addr(pop_int()));
  quicksort(matrix, matrix.count(), [keys](std::int32_t a, std::int32_t b) {
    const Reach ra(as_addr(a)), rb(as_addr(b));
    for (std::int32_t c = 1; c <= keys; ++c) {
      const std::int32_t ka = ra.cell(c), kb = rb.cell(c);
      if (ka != kb) return ka > kb;
    }
    return false;
  });
}

}  // namespace

void word_qsort2() {
  if (!main_has(2)) return;
  const Reach idx(as_addr(pop_int()));
  const Reach data(as_addr(pop_int()));
  // n is the data's count; the index array must hold as many cells.
  const std::int32_t n = std::min(data.count(), static_cast<std::int32_t>(std::min<std::int64_t>(idx.last_cell(), INT32_MAX)));
  quicksort(idx, n, [&data](std::int32_t a, std::int32_t b) { return data.cell(a) > data.cell(b); });
}

void word_matrixsort() { sort_rows(1); }
void word_matrixsort2() { sort_rows(2); }
void word_matrixsort3() { sort_rows(3); }

}  // namespace korva
