#include "graphics/picture_operations.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/state.hpp"
#include "graphics/picture_buffer.hpp"
#include "stacks/arith.hpp"

namespace korva::picture {

namespace {

using Cells = std::array<std::uint8_t, kCells>;

int grey(int v) { return v % 64; }

// Cell (r, c), both from 1.
std::uint8_t& at(std::uint8_t* cells, int r, int c) { return cells[static_cast<std::size_t>(cell_offset(r, c))]; }
std::uint8_t at(const Cells& cells, int r, int c) { return cells[static_cast<std::size_t>(cell_offset(r, c))]; }

// Maps every cell through `rule`, evaluated once per possible value.
template <typename Rule>
void map_values(std::uint8_t* cells, Rule rule) {
  std::array<std::uint8_t, 256> table;
  for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(rule(v));
  for (std::size_t i = 0; i < kCells; ++i) cells[i] = table[cells[i]];
}

// Builds the new picture from an unchanged copy of the old one:
// new (r, c) = old (source(r, c)).
template <typename Source>
void move_cells(std::uint8_t* cells, Source source) {
  Cells old;
  std::memcpy(old.data(), cells, kCells);
  for (int r = 1; r <= kSide; ++r)
    for (int c = 1; c <= kSide; ++c) {
      const auto [sr, sc] = source(r, c);
      at(cells, r, c) = at(old, sr, sc);
    }
}

// A row or column number forced into the picture.
int clamp_side(std::int64_t v) { return v <= 0 ? 1 : v > kSide ? kSide : static_cast<int>(v); }

}  // namespace

void cleanse(std::uint8_t* cells) { std::memset(cells, 0, kCells); }

void invert(std::uint8_t* cells) {
  map_values(cells, [](int v) { return v == 0 ? 1 : v == 1 ? 0 : v; });
}

void convert_to_01(std::uint8_t* cells) {
  map_values(cells, [](int v) { return grey(v) != 0 ? 1 : 0; });
}

void reverse(std::uint8_t* cells) {
  map_values(cells, [](int v) { return 191 - grey(v); });
}

void contrast(std::uint8_t* cells) {
  map_values(cells, [](int v) { return 128 + std::min(63, grey(v) * 5 / 4); });
}

void contrast2(std::uint8_t* cells) {
  map_values(cells, [](int v) { return 128 + std::min(63, std::max(0, grey(v) - 7) * 3 / 2); });
}

void up_colors(std::uint8_t* cells) {
  map_values(cells, [](int v) { return 128 + std::min(63, grey(v) + 4); });
}

void sharp(std::uint8_t* cells) {
  // The remainder keeps the sign of the dividend, so values below 48 land
  // at 65 to 127.
  map_values(cells, [](int v) { return ((4 * v - 192) % 64 + 128) & 0xFF; });
}

void threshold(std::uint8_t* cells, std::int32_t limit) {
  map_values(cells, [limit](int v) { return v < limit ? 128 : 191; });
}

void normal(std::uint8_t* cells) {
  map_values(cells, [](int v) {
    switch (v) {
      case 0:
      case 2: v = 191; break;
      case 1: v = 128; break;
      case 64: v = 183; break;
      case 254: v = 145; break;
      case 255: v = 149; break;
      default: break;
    }
    return grey(v) + 128;
  });
}

void contours(std::uint8_t* cells) {
  auto g = [cells](int r, int c) { return grey(at(cells, r, c)); };
  for (int r = 1; r <= kSide - 3; ++r)
    for (int c = 1; c <= kSide - 3; ++c) {
      const int a = g(r, c);
      if (a > 9) continue;
      if (g(r + 1, c) <= 9 && g(r + 2, c) > 9 && g(r, c + 1) <= 9) at(cells, r, c + 1) = static_cast<std::uint8_t>(128 + g(r + 2, c));
      if (g(r, c + 1) <= 9 && g(r, c + 2) > 9 && g(r + 1, c) <= 9) at(cells, r + 1, c) = static_cast<std::uint8_t>(128 + g(r, c + 2));
    }
}

void kinky(std::uint8_t* cells) {
  auto g = [cells](int r, int c) { return grey(at(cells, r, c)); };
  for (int r = 1; r <= kSide - 6; ++r)
    for (int c = 1; c <= kSide - 6; ++c) {
      const int level = ((g(r, c) + g(r + 3, c + 1) * 5 / 4 + g(r, c + 4)) / 3) % 64;
      at(cells, r + 1, c) = static_cast<std::uint8_t>(128 + level);
    }
}

void polish(std::uint8_t* cells) {
  for (int r = 1; r <= kSide - 1; ++r)
    for (int c = 1; c <= kSide - 1; ++c)
      at(cells, r + 1, c) = static_cast<std::uint8_t>((at(cells, r, c) + at(cells, r + 1, c + 1) + at(cells, r, c + 1)) / 3);
}

void xy_switch(std::uint8_t* cells) {
  move_cells(cells, [](int r, int c) { return std::pair{c, r}; });
}

void rotate(std::uint8_t* cells) {
  move_cells(cells, [](int r, int c) { return std::pair{kSide + 1 - c, r}; });
}

void stretch(std::uint8_t* cells) {
  const double skew = 27 / kDegreesPerRadian;
  const double s = std::sin(skew), k = std::cos(skew);
  // The source row depends on the row alone and the source column on the
  // column alone.
  std::array<int, kSide + 1> source_row{}, source_column{};
  for (int i = 1; i <= kSide; ++i) {
    source_row[static_cast<std::size_t>(i)] = clamp_side(to_int32(k * i));
    source_column[static_cast<std::size_t>(i)] = clamp_side(to_int32(s * i));
  }
  move_cells(cells, [&](int r, int c) {
    return std::pair{source_row[static_cast<std::size_t>(r)], source_column[static_cast<std::size_t>(c)]};
  });
}

namespace {

// Where each cell of the picture lands when turned by a given angle. The
// distance and direction of every cell from the turning point do not depend
// on the angle and are worked out once; the places for the last angle asked
// for are kept, since programs tend to turn by the same step again and again.
class TurnTargets {
 public:
  const std::array<std::uint16_t, kCells>& for_angle(std::int32_t tenths) {
    if (!polar_ready_) work_out_polar();
    if (!targets_ready_ || tenths != tenths_) {
      const double a = tenths / kTenthDegreesPerRadian;
      for (std::size_t i = 0; i < kCells; ++i) {
        const double theta = direction_[i] + a;
        const int row = clamp_side(-static_cast<std::int64_t>(to_int32(radius_[i] * std::cos(theta))) - 149);
        const int column = clamp_side(static_cast<std::int64_t>(to_int32(radius_[i] * std::sin(theta))) + 351);
        targets_[i] = static_cast<std::uint16_t>(cell_offset(row, column));
      }
      tenths_ = tenths;
      targets_ready_ = true;
    }
    return targets_;
  }

 private:
  void work_out_polar() {
    for (int r = 1; r <= kSide; ++r)
      for (int c = 1; c <= kSide; ++c) {
        const double dy = (kSide + 1 - r) - 350, dx = c - 350;
        const auto i = static_cast<std::size_t>(cell_offset(r, c));
        radius_[i] = std::sqrt(dx * dx + dy * dy);
        direction_[i] = std::atan2(dx, dy);
      }
    polar_ready_ = true;
  }

  std::array<double, kCells> radius_{}, direction_{};
  std::array<std::uint16_t, kCells> targets_{};
  std::int32_t tenths_ = 0;
  bool polar_ready_ = false, targets_ready_ = false;
};

}  // namespace

void angel(std::uint8_t* cells, std::int32_t fill, std::int32_t tenths) {
  static TurnTargets turn;
  const auto& targets = turn.for_angle(tenths);
  Cells turned;
  turned.fill(static_cast<std::uint8_t>(fill));
  // In reading order, so a later source overwrites an earlier one.
  for (std::size_t i = 0; i < kCells; ++i) turned[targets[i]] = cells[i];
  std::memcpy(cells, turned.data(), kCells);
}

void num_mover(std::uint8_t* cells, std::int32_t n) {
  if (n < 0 || n >= kSide) return;
  for (int r = 1; r <= kSide; ++r) {
    std::uint8_t* row = &at(cells, r, 1);
    std::memmove(row, row + n, static_cast<std::size_t>(kSide - n));
    std::memset(row + (kSide - n), 191, static_cast<std::size_t>(n));
  }
}

}  // namespace korva::picture
