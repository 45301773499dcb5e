/*
 * Supplies the default hooks from the console and keyboard; a negative read_key() result becomes
 * 13, the Enter key.
 */
#include "platform/command_hooks.hpp"

#include "platform/console.hpp"
#include "platform/keyboard.hpp"

namespace platform {

namespace {

std::uint8_t key_or_enter() {
  const int key = read_key();
  return key < 0 ? 13 : static_cast<std::uint8_t>(key);
}

void clear_console() { screen().clrscr(); }

}  // namespace

CommandHooks command_hooks{key_or_enter, clear_console};

}  // namespace platform
