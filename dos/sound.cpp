/*
 * Turns a requested pitch into the one a whole-number timer divisor can give, and sounds that.
 */
#include "dos/sound.hpp"

#include "platform/speaker.hpp"

namespace korva {

std::uint16_t tone_divisor(std::int32_t hz) {
  if (hz <= 0) return 0;
  const std::uint32_t d = kToneClock / static_cast<std::uint32_t>(hz);
  if (d < 1) return 1;
  // 10 Hz gives 119304, too large for 16 bits, so 65535 is used.
  if (d > 0xFFFF) return 0xFFFF;
  return static_cast<std::uint16_t>(d);
}

unsigned heard_frequency(std::int32_t hz) {
  if (hz <= 0) return 0;
  return platform::pit_output_hz(tone_divisor(hz));
}

void sound_tone(std::int32_t hz) { platform::speaker_tone(heard_frequency(hz)); }

void speaker_off() { platform::speaker_tone(0); }

}  // namespace korva
