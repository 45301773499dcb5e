#pragma once
// The PC speaker as the words see it.
#include <cstdint>

namespace korva {

// The timer clock the runtime's tone routine divided by.
inline constexpr std::uint32_t kToneClock = 1193046;

// Timer divisor for a tone of hz (above 0): kToneClock / hz, held to what
// the 16-bit counter can take (1 to 65535) instead of losing its high bits.
std::uint16_t tone_divisor(std::int32_t hz);

// The frequency the speaker gives for a requested one; 0 for 0 or below.
unsigned heard_frequency(std::int32_t hz);

// Sounds the speaker at hz until the next tone; 0 or below switches it off.
void sound_tone(std::int32_t hz);

// Switches the speaker off (tone 0).
void speaker_off();

}  // namespace korva
