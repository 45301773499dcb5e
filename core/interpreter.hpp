#pragma once
// The outer interpreter: takes a line at a time and runs, compiles or
// pushes each of its words.
#include <cstdint>

#include "text/text_primitives.hpp"

namespace korva {

extern std::uint8_t typed_line[kTextHolder];

// One pass of the outer loop: get a line and run its words. Returns when the
// line is used up (or the run flag was cleared).
void interpret_next_line();
// Runs the words of `text_line` from its start.
void interpret_text_line();
// The outer loop, while the run flag is set.
void outer_loop();

// True when a word has the number shape.
bool number_shaped(const std::uint8_t* word);

}  // namespace korva
