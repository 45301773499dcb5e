// exit and rme: leaving a definition early.
#include "core/executor.hpp"
#include "core/word_routines.hpp"

namespace korva {

void VELTRAMONIexit() {
  if (returnstackptr > 0) --returnstackptr;
  performingaddress = a_finishfunction;
}

// Ends the current level and hands the rest of the definition to the
// caller's level, whose own end then leaves the caller too.
void VELTRAMONIrme() {
  if (returnstackptr > 1) {
    --returnstackptr;
    returnstack[static_cast<std::size_t>(returnstackptr)] = returnstack[static_cast<std::size_t>(returnstackptr + 1)];
  } else if (returnstackptr > 0) {
    --returnstackptr;
  }
  performingaddress = a_finishfunction;
}

}  // namespace korva
