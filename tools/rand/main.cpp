// rand RANGE DELAY: nineteen random tones up to RANGE hertz on the speaker,
// DELAY milliseconds each, then silence.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/speaker.hpp"
#include "tools/rand/tone_series.hpp"

namespace {

using namespace korva::rand_tones;

// The tone keeps sounding until the next one; frequencies the timer cannot
// take leave the one before.
void sound(std::uint16_t hz) {
  if (tone_heard(hz)) platform::speaker_tone(hz);
}

// The wait took an unsigned 16-bit count of milliseconds.
void wait_ms(std::int16_t delay) {
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<std::uint16_t>(delay)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("\n Usage: RAND [range of random #] [delay]", stdout);
    return 0;
  }
  const std::int16_t range = read_short(argv[1]);
  const std::int16_t delay = argc > 2 ? read_short(argv[2]) : 0;  // one argument: no wait

  Draws draws(seed_from_environment());
  for (int i = 0; i < tone_count; ++i) {
    sound(tone_frequency(range, draws.next()));
    wait_ms(delay);
  }
  platform::speaker_tone(0);
  platform::speaker_shutdown();
  return 0;
}
