// `more` and `more2`: a file page by page, as it is or indented.
#include <string>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/file_slots.hpp"
#include "dos/pager.hpp"
#include "text/console_output.hpp"

namespace korva {

namespace {

// ( filename -- ) An empty name stays on the stack.
void more_word(bool indent) {
  if (!main_has(1) || main_item(1)[0] == 0) return;
  clear_by_mode();
  const std::string name = pop_file_name();
  page_file(name, indent);
}

}  // namespace

void word_more() { more_word(false); }
void word_more2() { more_word(true); }

}  // namespace korva
