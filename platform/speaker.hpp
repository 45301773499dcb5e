#pragma once
// The PC speaker: one square-wave tone source that keeps sounding until it is
// given another frequency (0 = off).
//
// KORVA_SPEAKER picks where tones go, read at the first use:
//   audio          a square wave through ALSA's default device; silence when
//                  no sound device opens (also the default)
//   audio:DEVICE   the same through the named ALSA device
//   off            nowhere
//   record:FILE    one line per tone change to FILE (made anew):
//                  "<milliseconds since start> <frequency>", 0 = off
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Sound the speaker at hz; 0 switches it off. Cheap when nothing changes.
void speaker_tone(unsigned hz);

// The frequency now sounding (0 = off).
unsigned speaker_current();

// Switch off, close the device or record file and forget the setting; the
// next tone reads KORVA_SPEAKER again. Also done at exit.
void speaker_shutdown();

// Start the layer with an explicit setting instead of KORVA_SPEAKER
// (closes whatever was open first).
void speaker_open(std::string_view setting);

// The timer chip behind the speaker counts down from a 16-bit divisor at
// about 1.19 MHz.
inline constexpr std::uint32_t pit_input_hz = 1193182;
unsigned pit_output_hz(std::uint16_t divisor);  // divisor 0 counts 65536

// Fills samples with a square wave of hz at rate samples a second, carrying
// the phase (a fraction of a period, 0 to 1) across calls so the wave runs on
// without clicks.
// hz 0, or above half the rate, gives silence.
void fill_square_wave(std::span<std::int16_t> samples, unsigned hz, unsigned rate,
                      std::int16_t amplitude, double& phase);

}  // namespace platform
