#pragma once
// Values worked out row by row of a shape, kept once worked out: the rows
// of a screen ask for much the same rows of a brush, one after another,
// and searches for a few scattered ones.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace korva::drawing {

template <typename Value, typename Compute>
class RowMemo {
 public:
  explicit RowMemo(Compute compute) : compute_(std::move(compute)), rows_(kSlots, kNoRow), values_(kSlots) {}

  const Value& at(std::int64_t row) {
    // A row has one slot; a row asked for later may take it over.
    const auto slot = static_cast<std::size_t>(row) & (kSlots - 1);
    if (rows_[slot] != row) {
      values_[slot] = compute_(row);
      rows_[slot] = row;
    }
    return values_[slot];
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << 18;
  static constexpr std::int64_t kNoRow = std::numeric_limits<std::int64_t>::min();

  Compute compute_;
  std::vector<std::int64_t> rows_;
  std::vector<Value> values_;
};

}  // namespace korva::drawing
