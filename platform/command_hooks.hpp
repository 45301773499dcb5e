#pragma once
// What the built-in commands borrow from the layers above: the key wait and
// the screen clear follow the display mode and the run's end-of-input rule,
// which the platform layer does not know. The text layer fills these at
// start-up; until then (the platform layer run alone, as in its tests) a key
// comes from the platform keyboard, Enter once the input has ended, and a
// clear clears the console.
#include <cstdint>

namespace platform {

struct CommandHooks {
  std::uint8_t (*wait_key)();  // one key, waiting for it
  void (*clear_screen)();
};
extern CommandHooks command_hooks;

}  // namespace platform
