/*
 * Stores this layer's wait_key and clear_by_mode in the platform's hook table for later calls.
 */
#include "text/command_hooks.hpp"

#include "platform/command_hooks.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

void fill_command_hooks() {
  platform::command_hooks.wait_key = wait_key;
  platform::command_hooks.clear_screen = clear_by_mode;
}

}  // namespace korva
