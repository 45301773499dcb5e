/*
 * Supplies table-driven sine and cosine, clamps, word-buffer operations, random numbers and
 * easing, all working on shared global state. The first sine or cosine lookup builds both tables,
 * and easing goes through the same lookup. The quick random calls draw from a small pool filled
 * once from drand48 and then reused. Resetting restores the constants and clears the ready flags,
 * so tables and pool are made afresh on next use.
 */
#include "scene3d/scene_maths.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scene3d/dos_int.hpp"

namespace korva {

namespace {
constexpr double kStartPi = 3.1415926535;
constexpr double kStartRadiansScale = 651.8986476493061;
constexpr double kStartTableFactor = 804.2477184;
constexpr int kTableSize = 4096;
}  // namespace

double maths_pi = kStartPi;
double maths_table_steps_per_radian = kStartRadiansScale;
double maths_table_factor = kStartTableFactor;
std::vector<double> maths_sine_table;
std::vector<double> maths_cosine_table;
int maths_tables_built = 0;
std::array<std::int32_t, 32> maths_quick_random_pool{};
int maths_quick_random_position = 0;
int maths_quick_random_ready = 0;
std::unique_ptr<SceneList<std::int32_t>> maths_test_list;

// Leaves the old table and pool contents in place; the cleared flags make the next use overwrite
// them. The drand48 sequence is not restarted.
void maths_reset() {
  maths_pi = kStartPi;
  maths_table_steps_per_radian = kStartRadiansScale;
  maths_table_factor = kStartTableFactor;
  maths_tables_built = 0;
  maths_quick_random_position = 0;
  maths_quick_random_ready = 0;
}

// Must run again after the steps-per-radian value changes, or lookups would use a scale the
// entries were not built with. Entry 1024 holds the angle 1024 / 651.9 = 1.5708, where the sine
// peaks.
void maths_build_tables() {
  maths_sine_table.assign(kTableSize, 0.0);
  maths_cosine_table.assign(kTableSize, 0.0);
  for (int i = 0; i < kTableSize; ++i) {
    double angle = i / maths_table_steps_per_radian;
    maths_sine_table[static_cast<std::size_t>(i)] = std::sin(angle);
    maths_cosine_table[static_cast<std::size_t>(i)] = std::cos(angle);
  }
  maths_tables_built = 1;
}

namespace {
// The index is formed in double precision: an angle of exactly 0 lands on
// entry 0.
std::size_t table_index(double angle) {
  if (maths_tables_built == 0) maths_build_tables();
  // The added factor keeps moderately negative angles positive before conversion. It amounts to
  // 524288 steps, or 128 full tables, so the mask removes it again.
  double scaled = (angle + maths_table_factor) * maths_table_steps_per_radian;
  // Masking wraps the index into the table and works only while the table size is a power of two.
  return static_cast<std::size_t>(static_cast<std::uint32_t>(scene::dos_int(scaled)) & (kTableSize - 1));
}
}  // namespace

double maths_table_sine(double angle) {
  std::size_t i = table_index(angle);
  return maths_sine_table[i];
}

double maths_table_cosine(double angle) {
  std::size_t i = table_index(angle);
  return maths_cosine_table[i];
}

double maths_degrees_to_radians(double degrees) { return degrees * 0.0174532925194; }
double maths_radians_to_degrees(double radians) { return radians * 57.295779514719; }

std::int32_t maths_max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

double maths_hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }

// Squares and sum are 32-bit: 3 and 4 give 25, then 5. Legs up to 32767 still fit.
std::int32_t maths_hypotenuse_int(std::int32_t a, std::int32_t b) {
  std::int32_t sum = scene::wrap_add(scene::wrap_mul(a, a), scene::wrap_mul(b, b));
  return scene::dos_int(std::sqrt(static_cast<double>(sum)));
}

std::int32_t maths_clamp_int(std::int32_t value, std::int32_t low, std::int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

double maths_clamp(double value, double low, double high) {
  // Written as a negated test so that NaN yields the low bound.
  if (!(value >= low)) return low;
  if (value > high) return high;
  return value;
}

// The range is half open: low is inside, high is not, and NaN gives 0.
int maths_in_range(double value, double low, double high) { return low <= value && value < high ? 1 : 0; }

void maths_fill_buffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t word) {
  std::size_t total = std::min(static_cast<std::size_t>(std::max(n, 0)), buffer.size());
  if (total == 0) return;
  // Fill by doubling block copies rather than a store per word.
  buffer[0] = word;
  std::size_t filled = 1;
  // Each pass copies the filled part behind itself; the last copy adds the rest. For 10 words the
  // filled count goes 1, 2, 4, 8, then 2 more are copied.
  while (total - filled > filled) {
    std::memcpy(buffer.data() + filled, buffer.data(), filled * sizeof(std::int32_t));
    filled *= 2;
  }
  std::memcpy(buffer.data() + filled, buffer.data(), (total - filled) * sizeof(std::int32_t));
}

void maths_clamp_buffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t low, std::int32_t high) {
  std::int32_t top = static_cast<std::int32_t>(std::min(static_cast<std::size_t>(std::max(n, 0)), buffer.size()));
  for (std::int32_t i = top - 1; i >= 0; --i) {
    auto& w = buffer[static_cast<std::size_t>(i)];
    w = maths_clamp_int(w, low, high);
  }
}

void maths_copy_buffer(std::int32_t n, std::int32_t limit, std::span<const std::int32_t> source,
                       std::span<std::int32_t> target) {
  if (n < 0) return;
  // The smallest of n, limit and both buffer sizes wins; a negative limit copies nothing.
  std::int64_t words = std::min<std::int64_t>(n, limit);
  words = std::min<std::int64_t>(words, static_cast<std::int64_t>(std::min(source.size(), target.size())));
  if (words <= 0) return;
  // memmove, so source and target may overlap.
  std::memmove(target.data(), source.data(), static_cast<std::size_t>(words) * sizeof(std::int32_t));
}

double maths_random() { return 2.0 * drand48() - 1.0; }
double maths_random_between(double a, double b) { return a + drand48() * (b - a); }
double maths_random_around(double centre, double delta) { return centre + (2.0 * drand48() - 1.0) * delta; }

namespace {
std::uint32_t next_random_word() {
  // Advances before reading, so the first draw after a reset takes slot 1. The pool is not
  // refilled, so words repeat every 32 draws.
  maths_quick_random_position = (maths_quick_random_position + 1) % 32;
  if (maths_quick_random_ready == 0) {
    for (auto& w : maths_quick_random_pool) w = scene::dos_int(drand48() * 16777215.0);
    maths_quick_random_ready = 1;
  }
  return static_cast<std::uint32_t>(maths_quick_random_pool[static_cast<std::size_t>(maths_quick_random_position)]);
}
}  // namespace

// Returns either 0 or one single bit, not a number below n: n = 3 tests bit 2 and gives 0 or 4.
std::int32_t maths_quick_random(std::int32_t n) {
  if (n <= 0) return 0;
  std::uint32_t bit = 1u << ((n - 1) & 31);  // shift counts keep their low five bits
  return static_cast<std::int32_t>(next_random_word() & bit);
}

std::int32_t maths_quick_random_bit() { return static_cast<std::int32_t>(next_random_word() & 1u); }

// Starts and ends gently: from 0 to 10, t = 0.25 gives about 1.46 and t = 0.5 gives 5. t is not
// clamped, so past 1 the value turns back towards a.
double maths_cosine_ease(double a, double b, double t) {
  return a + (b - a) * (1.0 - maths_table_cosine(maths_pi * t)) / 2.0;
}

}  // namespace korva
