// exit and rme: leaving a definition early.
#include "core/executor.hpp"
#include "core/word_routines.hpp"

namespace korva {

void word_exit() {
  if (return_depth > 0) --return_depth;
  instruction_pointer = finish_code_field;
}

// Ends the current level and hands the rest of the definition to the
// caller's level, whose own end then leaves the caller too.
void word_rme() {
  if (return_depth > 1) {
    --return_depth;
    return_cells[static_cast<std::size_t>(return_depth)] = return_cells[static_cast<std::size_t>(return_depth + 1)];
  } else if (return_depth > 0) {
    --return_depth;
  }
  instruction_pointer = finish_code_field;
}

}  // namespace korva
