#pragma once
// The arithmetic of the random-tone player, kept apart from its main so the
// tests can work out the very tones a given seed plays.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace korva::rand_tones {

inline constexpr int tone_count = 19;
inline constexpr int draw_max = 32767;
// The speaker's timer divisor (1193181 / hz) needs more than 16 bits up to
// this, so such frequencies are skipped and the tone before them goes on.
inline constexpr unsigned highest_ignored_hz = 18;

// A number as the C library's atoi reads it (blanks, an optional sign,
// digits up to the first other character), wrapping instead of overflowing,
// kept to its low 16 bits as the player's 16-bit variables held it.
inline std::int16_t read_short(std::string_view text) {
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// Random draws 0..32767 from a 32-bit linear congruential generator.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : state_(seed) {}
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & draw_max);
  }

 private:
  std::uint32_t state_;
};

// range × draw / 32767 in 32 bits, truncated, kept as 16 bits.
inline std::uint16_t tone_frequency(std::int16_t range, int draw) {
  const std::int32_t hz = static_cast<std::int32_t>(range) * draw / draw_max;
  return static_cast<std::uint16_t>(hz);
}

inline bool tone_heard(std::uint16_t hz) { return hz > highest_ignored_hz; }

// KORVA_SEED when set to a number (tests), else the calendar time.
inline std::uint32_t seed_from_environment() {
  if (const char* text = std::getenv("KORVA_SEED"); text && *text) {
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    if (end && *end == '\0') return static_cast<std::uint32_t>(seed);
  }
  return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace korva::rand_tones
