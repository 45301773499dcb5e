#pragma once
// What the code checker asks of the executor, which alone knows its own
// routines and the labels its steps run at.
#include "core/code_blocks.hpp"
#include "core/routines.hpp"

namespace korva {

// What the executor's primitive routine `r` does as a step; Step::call_other
// for every other routine.
Step primitive_step(Routine r);
// The step that runs a short text literal followed by a step of kind
// `next_kind` (whose routine is `next_routine` for call_quiet).
Step short_literal_step(Step next_kind, Routine next_routine);
// Gives the step the executor's label for `kind`.
void set_step(CodeStep& s, Step kind);
// The step that runs the quiet word routine `r` in place; Step::call_quiet
// for those called as routines.
Step quiet_step(Routine r);

}  // namespace korva
