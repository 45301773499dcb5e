// The colour search words: the live palette's dark and light colour, with
// or without a screen.
#include "core/word_routines.hpp"
#include "graphics/colour_search.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

void word_finddeep() { push_int(dark_search()); }
void word_findlucid() { push_int(light_search()); }

}  // namespace korva
