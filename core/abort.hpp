#pragma once
// The common abort after every failure, and the light reset of start-up.

namespace korva {

// Leaves compile mode, drops an open definition, ends a program-text load
// with its report, empties the four value stacks and stops every running
// definition. Callers print their own message first.
void abort_run();
void light_reset();

}  // namespace korva
