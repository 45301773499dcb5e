#pragma once
// Command lines and program starts as the words use them.
#include <string_view>

namespace korva {

// Runs a command line through the command interpreter, every byte of it;
// its result is ignored.
void dos_command(std::string_view line);
// The same for the environment's own command lines at the end of a run: a
// tool that is missing is passed over without a word.
void closing_command(std::string_view line);
// Starts a program by name in place of the environment; returns only when
// it cannot be started.
void start_in_place(const char* program);
// Starts the running program's own executable again in place of itself.
void restart_in_place();

}  // namespace korva
