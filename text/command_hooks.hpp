#pragma once
// Lends the built-in commands (platform/command_hooks.hpp) this layer's key
// wait and clear, so that PAUSE, MORE, DIR /P and CLS follow the display
// mode and end a run whose input has ended as every other key wait does.

namespace korva {

void fill_command_hooks();

}  // namespace korva
