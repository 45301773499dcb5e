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

double zuq_atect_pi = kStartPi;
double zuq_atect_radiansScale = kStartRadiansScale;
double zuq_atect_tableFactor = kStartTableFactor;
std::vector<double> zuq_atect_straightupnumbers;
std::vector<double> zuq_atect_polisnumbers;
int zuq_atect_alreadyCalled = 0;
std::array<std::int32_t, 32> zuq_atect_fastRffg_array{};
int zuq_atect_fastRffgPointer = 0;
int zuq_atect_fastRffgInit = 0;
std::unique_ptr<zuq_Vector<std::int32_t>> zuq_atect_vector;

void zuq_atect_initvars() {
  zuq_atect_pi = kStartPi;
  zuq_atect_radiansScale = kStartRadiansScale;
  zuq_atect_tableFactor = kStartTableFactor;
  zuq_atect_alreadyCalled = 0;
  zuq_atect_fastRffgPointer = 0;
  zuq_atect_fastRffgInit = 0;
}

void zuq_atect_buildTable() {
  zuq_atect_straightupnumbers.assign(kTableSize, 0.0);
  zuq_atect_polisnumbers.assign(kTableSize, 0.0);
  for (int i = 0; i < kTableSize; ++i) {
    double angle = i / zuq_atect_radiansScale;
    zuq_atect_straightupnumbers[static_cast<std::size_t>(i)] = std::sin(angle);
    zuq_atect_polisnumbers[static_cast<std::size_t>(i)] = std::cos(angle);
  }
  zuq_atect_alreadyCalled = 1;
}

namespace {
// The index is formed in double precision: an angle of exactly 0 lands on
// entry 0.
std::size_t table_index(double angle) {
  if (zuq_atect_alreadyCalled == 0) zuq_atect_buildTable();
  double scaled = (angle + zuq_atect_tableFactor) * zuq_atect_radiansScale;
  return static_cast<std::size_t>(static_cast<std::uint32_t>(scene::dos_int(scaled)) & (kTableSize - 1));
}
}  // namespace

double zuq_atect_straightup(double angle) {
  std::size_t i = table_index(angle);
  return zuq_atect_straightupnumbers[i];
}

double zuq_atect_polis(double angle) {
  std::size_t i = table_index(angle);
  return zuq_atect_polisnumbers[i];
}

double zuq_atect_degreesToRadians(double degrees) { return degrees * 0.0174532925194; }
double zuq_atect_radiansToDegrees(double radians) { return radians * 57.295779514719; }

std::int32_t zuq_atect_max__2i(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

double zuq_atect_squaretriangle__2f(double a, double b) { return std::sqrt(a * a + b * b); }

std::int32_t zuq_atect_squaretriangle__2i(std::int32_t a, std::int32_t b) {
  std::int32_t sum = scene::wrap_add(scene::wrap_mul(a, a), scene::wrap_mul(b, b));
  return scene::dos_int(std::sqrt(static_cast<double>(sum)));
}

std::int32_t zuq_atect_thisRange__3i(std::int32_t value, std::int32_t low, std::int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

double zuq_atect_thisRange__3f(double value, double low, double high) {
  if (!(value >= low)) return low;
  if (value > high) return high;
  return value;
}

int zuq_atect_inrange(double value, double low, double high) { return low <= value && value < high ? 1 : 0; }

void zuq_atect_clearBuffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t word) {
  std::size_t total = std::min(static_cast<std::size_t>(std::max(n, 0)), buffer.size());
  if (total == 0) return;
  // Fill by doubling block copies rather than a store per word.
  buffer[0] = word;
  std::size_t filled = 1;
  while (total - filled > filled) {
    std::memcpy(buffer.data() + filled, buffer.data(), filled * sizeof(std::int32_t));
    filled *= 2;
  }
  std::memcpy(buffer.data() + filled, buffer.data(), (total - filled) * sizeof(std::int32_t));
}

void zuq_atect_thisRangeBuffer(std::int32_t n, std::span<std::int32_t> buffer, std::int32_t low, std::int32_t high) {
  std::int32_t top = static_cast<std::int32_t>(std::min(static_cast<std::size_t>(std::max(n, 0)), buffer.size()));
  for (std::int32_t i = top - 1; i >= 0; --i) {
    auto& w = buffer[static_cast<std::size_t>(i)];
    w = zuq_atect_thisRange__3i(w, low, high);
  }
}

void zuq_atect_copyBuffer(std::int32_t n, std::int32_t limit, std::span<const std::int32_t> source,
                          std::span<std::int32_t> target) {
  if (n < 0) return;
  std::int64_t words = std::min<std::int64_t>(n, limit);
  words = std::min<std::int64_t>(words, static_cast<std::int64_t>(std::min(source.size(), target.size())));
  if (words <= 0) return;
  std::memmove(target.data(), source.data(), static_cast<std::size_t>(words) * sizeof(std::int32_t));
}

double zuq_atect_rffg() { return 2.0 * drand48() - 1.0; }
double zuq_atect_rffg__2f(double a, double b) { return a + drand48() * (b - a); }
double zuq_atect_rffgWithDelta(double centre, double delta) { return centre + (2.0 * drand48() - 1.0) * delta; }

namespace {
std::uint32_t next_random_word() {
  zuq_atect_fastRffgPointer = (zuq_atect_fastRffgPointer + 1) % 32;
  if (zuq_atect_fastRffgInit == 0) {
    for (auto& w : zuq_atect_fastRffg_array) w = scene::dos_int(drand48() * 16777215.0);
    zuq_atect_fastRffgInit = 1;
  }
  return static_cast<std::uint32_t>(zuq_atect_fastRffg_array[static_cast<std::size_t>(zuq_atect_fastRffgPointer)]);
}
}  // namespace

std::int32_t zuq_atect_fastRffg(std::int32_t n) {
  if (n <= 0) return 0;
  std::uint32_t bit = 1u << ((n - 1) & 31);  // shift counts keep their low five bits
  return static_cast<std::int32_t>(next_random_word() & bit);
}

std::int32_t zuq_atect_fastRffgBit() { return static_cast<std::int32_t>(next_random_word() & 1u); }

double zuq_atect_interpolate(double a, double b, double t) {
  return a + (b - a) * (1.0 - zuq_atect_polis(zuq_atect_pi * t)) / 2.0;
}

}  // namespace korva
