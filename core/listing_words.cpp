// Words that list what the environment holds: the main stack, the names of
// the definitions and of all words, a summary of the stacks during a load,
// and the hint about the Enter key.
#include "core/char_streams.hpp"
#include "core/compiler.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "core/word_table.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

constexpr const char* kAspace = " ";
constexpr const char* kFivespaces = "     ";
constexpr std::int32_t kLinesPerPage = 20;

// Three names to a line, a pause every 20 lines: a blank goes on, any other
// key ends the listing.
class NameLister {
 public:
  NameLister() {
    print_line(kAspace);
    lines_ = 1;
  }
  // Prints a name; `end_line` ends the line after it. False when the user
  // ended the listing at a pause.
  bool put(const std::uint8_t* name, bool end_line, bool blanks_before_end) {
    print_text(name);
    if (blanks_before_end) print_text(kFivespaces);
    if (!end_line) return true;
    print_line(kAspace);
    if (++lines_ <= kLinesPerPage) return true;
    print_text("                                 t o u c h   s p a c e  ");
    const std::uint8_t key = wait_key();
    clear_by_mode();
    if (key != ' ') return false;
    lines_ = 1;
    return true;
  }

 private:
  std::int32_t lines_ = 0;
};

// Names of the definitions, newest first; false when a pause ended it.
bool list_definitions() {
  if (newest_definition <= 0) return true;
  NameLister lister;
  for (std::int32_t k = newest_definition; k >= 1; --k) {
    const bool end_line = k % 3 == 0;
    if (!lister.put(definition_name(k), end_line, !end_line)) return false;
  }
  print_line(kAspace);
  return true;
}

}  // namespace

void word_stk() {
  print_line(kAspace);
  for (std::int32_t i = main_depth; i >= 1; --i) print_line(text_at(main_slot(i)));
}

void word_news() { list_definitions(); }

void word_ami() {
  clear_by_mode();
  NameLister lister;
  for (std::int32_t i = builtin_count; i >= 1; --i)
    if (!lister.put(builtin_name(i), (i - 1) % 3 == 0, true)) return;
  list_definitions();
}

void word_lookstk() {
  const bool loading = load_active != 0;
  if (main_depth == 0 && !loading) return;
  if (main_depth == 0 && var_depth == 0 && rich_depth == 0 && simple_depth == 0) return;
  if (main_depth > 0 && !loading) {
    if (graphics_on != 0) text_mode();
    print_text("\nHELLO! I JUST WANTED TO SAY HELLO!   the KQ language ");
  } else {
    print_text("\n\nHello! I just wanted to say Hello! // the KQ language");
    print_text("\nGood news in many stacks, e.g. ");
    if (main_depth > 0) print_text("main ");
    if (var_depth > 0) print_text("variable ");
    if (rich_depth > 0) print_text("rich ");
    if (simple_depth > 0) print_text("simple ");
  }
  if (loading) {
    print_text("\nI was thinking of a line, such as number ");
    print_int(load_line_number);
  }
  print_text("\n\n");
  stream_char = wait_key();
  if (loading && load_active != 0 && (stream_char == 'q' || stream_char == 'Q')) {
    end_load_at_end_of_text();
    // The rest of the current line is dropped: autostart, when the load
    // made one, is what the interpreter reads next.
    line_position = 1;
  }
}

void word_enter() {
  print_text("\n\nWhen it says press ENTER it means press the lineshift button.\n");
  print_newline();
}

}  // namespace korva
