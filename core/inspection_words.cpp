// Words that look at the system's words as data and call them indirectly:
// names to funcnums and warp addresses (code-field addresses), the indirect
// call, re-pointing a definition, and the description `uncomputer` prints.
#include <cstdio>
#include <string>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "core/word_table.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

struct Found {
  std::int32_t builtin = 0;     // index, or 0
  std::int32_t definition = 0;  // funcnum, or 0
};

// The top text, lowered, looked up among the built-in words first, then
// among the definitions from the newest.
Found look_up_top() {
  std::uint8_t lowered[kTextHolder];
  lower_text(main_item(1), lowered);
  Found f;
  if (const std::int32_t i = find_builtin(lowered); i > 0)
    f.builtin = i;
  else if (const std::int32_t k = find_definition(lowered); k > 0)
    f.definition = k;
  return f;
}

Addr definition_warp(std::int32_t k) {
  const Addr block = definition_blocks[static_cast<std::size_t>(k)];
  return block == 0 ? 0 : block + 4;
}

void refuse(const char* word, std::int32_t a) {
  char line[96];
  std::snprintf(line, sizeof line, "  %s: %d IS NO WARP ADDRESS. NOTHING IS CALLED.  ", word, a);
  print_line(line);
  abort_run();
}

// Replaces the top text by a number.
void replace_top(std::int32_t n) {
  pop_free();
  push_int(n);
}

void warpaddress() {
  if (!main_has(1)) return;
  const Found f = look_up_top();
  std::int32_t result = -1;
  if (f.builtin > 0) {
    result = static_cast<std::int32_t>(builtin_code_field(f.builtin));
  } else if (f.definition > 0) {
    // A definition still being compiled has no code field yet.
    if (const Addr w = definition_warp(f.definition); w != 0) result = static_cast<std::int32_t>(w);
  }
  replace_top(result);
}

void hyperconnect(const char* word) {
  if (!main_has(1)) return;
  const std::int32_t n = pop_int();
  if (n <= 0) return;
  const Addr a = static_cast<Addr>(n);
  if (!is_code_field(a)) {
    refuse(word, n);
    return;
  }
  nested_call(a);
}

std::string number_line(const char* text, std::int64_t n, const char* after = "") {
  return text + std::to_string(n) + after;
}

void clear_screen() { clear_by_mode(); }

void describe_builtin(std::int32_t i) {
  print_line(builtin_compile_flags[static_cast<std::size_t>(i)] != 0
                 ? "This is a basic function,  with compile-time behaviour,  too."
                 : "This is a basic function");
  print_line(number_line("Its funcnum  (used by getfuncnum setwarpaddress)  is: ", -i).c_str());
  print_line(number_line("And its code/performable address is: ", builtin_code_field(i)).c_str());
}

// End of the memory that the words of definition k's block may be read
// from: its own block, or the word table when it was re-pointed there.
Addr readable_end(Addr block) {
  if (lang::is_live_block(block)) return block + lang::block_size(block);
  if (is_builtin_code_field(block + 4)) return builtin_code_fields + lang::block_size(builtin_code_fields);
  return block;
}

const char* literal_kind(Addr w) {
  if (w == number_literal_cell) return "  NUM";
  if (w == text_literal_cell) return "  STR";
  if (w == simple_literal_cell) return "  SIMPLE_NUMBER";
  if (w == rich_literal_cell) return "  RICH_NUMBER";
  if (w == var_literal_cell) return "  VAR_NUMBER";
  return "";
}

void list_cell(std::int32_t w) {
  const Addr a = static_cast<Addr>(w);
  print_text("     ");
  if (w == colon_code) {
    print_line(number_line("", w, " dancers     ").c_str());
  } else if (a == jump_cell) {
    print_text(number_line("", w, "  :GOTOflow  this many bytes ahead/up:     ").c_str());
  } else if (w == variable_code) {
    print_text(number_line("", w, "  :VARIABLE   and its content address is:     ").c_str());
  } else if (a == finish_cell) {
    print_line("     ");  // the finish cell stands on a line of its own
    print_line(number_line("", w, " dancing_completed  ").c_str());
  } else {
    std::string s = std::to_string(w);
    if (w >= 32 && w <= 127) {
      s += "('";
      s += static_cast<char>(w);
      s += "')";
    }
    s += literal_kind(a);
    s += " ,  ";
    print_text(s.c_str());
  }
}

void describe_definition(std::int32_t k) {
  const auto ks = static_cast<std::size_t>(k);
  const Addr block = definition_blocks[ks];
  const std::int32_t size = definition_sizes[ks];
  const std::int64_t warp = block == 0 ? 0 : static_cast<std::int64_t>(block) + 4;
  print_line(definition_compile_flags[ks] != 0 ? "This is defined function,  and it is set as a compileword"
                                               : "This is a defined function or somethin'.");
  print_line((number_line("The compiled size of this function is listed as: ", 4LL * size) +
              number_line("(", size, " * 32 bits)"))
                 .c_str());
  print_line(number_line("The performable address (WARPADDRESS) of its first code byte is: ", warp).c_str());
  print_line(number_line(" (so, you can also use   ", warp, " hyperconnect  to call on this program) ").c_str());
  print_line(number_line("And its  funcnum (used by SETWARPADDRESS)  is ", k).c_str());
  print_line("Here are its hyperconnectors etc:");
  const Addr end = block == 0 ? 0 : readable_end(block);
  for (std::int32_t j = 1; j <= size; ++j) {
    const Addr at = block + 4u * static_cast<Addr>(j);
    if (block == 0 || at + 4 > end) break;  // never read past the block
    if (j % 68 == 0) {
      print_text("\nPress a key to see more.");
      wait_key();
      clear_screen();
    }
    list_cell(lang::rd32(at));
  }
  print_line(" ");
}

}  // namespace

void word_warpaddress() { warpaddress(); }
void word_where() { warpaddress(); }
void word_question() { warpaddress(); }

void word_getfuncnum() {
  if (!main_has(1)) return;
  const Found f = look_up_top();
  replace_top(f.builtin > 0 ? -f.builtin : f.definition);
}

void word_funcnum2warpaddress() {
  if (!main_has(1)) return;
  const std::int32_t n = pop_int();
  if (n > 0 && n <= newest_definition) {
    if (const Addr w = definition_warp(n); w != 0) push_int(static_cast<std::int32_t>(w));
  } else if (n < 0 && n >= -builtin_count) {
    push_int(static_cast<std::int32_t>(builtin_code_field(-n)));
  }
}

void word_hyperconnect() { hyperconnect("HYPERCONNECT"); }
void word_h() { hyperconnect("H"); }
void word_warp() { hyperconnect("WARP"); }

// Only definitions are re-pointed, and only to a real code field: a
// built-in keeps its routine, and no definition is left pointing at data.
void word_setwarpaddress() {
  if (!main_has(2)) return;
  const std::int32_t addr = pop_int();
  const std::int32_t n = pop_int();
  if (n <= 0 || n > newest_definition) return;
  const Addr a = static_cast<Addr>(addr);
  if (addr <= 0 || !is_code_field(a)) {
    refuse("SETWARPADDRESS", addr);
    return;
  }
  definition_blocks[static_cast<std::size_t>(n)] = a - 4;
}

void word_uncomputer() {
  clear_screen();
  if (!main_has(1)) return;
  const Found f = look_up_top();
  pop_free();
  if (f.builtin > 0)
    describe_builtin(f.builtin);
  else if (f.definition > 0)
    describe_definition(f.definition);
  else
    print_line("Hm...");
}

}  // namespace korva
