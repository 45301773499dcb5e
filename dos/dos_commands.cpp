/*
 * Hands command lines and program starts to the platform layer, flushing the console first so that
 * pending output comes before whatever the started program prints.
 */
#include "dos/dos_commands.hpp"

#include <string>
#include <vector>

#include "platform/command_interpreter.hpp"
#include "platform/process.hpp"
#include "text/console_output.hpp"

namespace korva {

void dos_command(std::string_view line) {
  console_flush();
  platform::run_command_line(std::string(line));
}

void closing_command(std::string_view line) {
  console_flush();
  platform::run_command_line(std::string(line), platform::WhenMissing::stay_silent);
}

void start_in_place(const char* program) {
  console_flush();
  platform::start_in_place(std::vector<std::string>{program});
}

void restart_in_place() {
  console_flush();
  // A negative result means the start failed, so the run goes on after the message.
  if (platform::restart_self() < 0) print_line("  THE RESTART DID NOT START. CARRYING ON.  ");
}

}  // namespace korva

