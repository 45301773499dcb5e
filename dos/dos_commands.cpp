#include "dos/dos_commands.hpp"

namespace korva {

void dos_command(const char*) {}
void start_in_place(const char*) {}
void restart_in_place() {}

}  // namespace korva
