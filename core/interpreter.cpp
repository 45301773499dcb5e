#include "core/interpreter.hpp"

#include <cstring>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/state.hpp"
#include "core/tokenizer.hpp"
#include "core/word_routines.hpp"
#include "core/word_table.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/graphics_mode.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

std::uint8_t buf[258];

bool number_shaped(const std::uint8_t* word) {
  const std::uint8_t c = word[1];
  if (word[0] == 0) return false;
  if (c >= '0' && c <= '9') return true;
  return word[0] >= 2 && (c == '-' || c == '+' || c == '.') && word[2] != '.';
}

namespace {

void run_builtin(std::int32_t i) { run_code_field(builtin_code_field(i)); }

void run_definition(std::int32_t k) {
  const Addr block = functions[static_cast<std::size_t>(k)];
  if (block == 0) return;  // named but not yet compiled
  run_code_field(block + 4);
}

void compile_word() {
  if (number_shaped(nextword)) {
    compile_num_into_func(nextword);
  } else if (const std::int32_t i = find_builtin(nextwordcf); i > 0) {
    if (compileword[static_cast<std::size_t>(i)])
      run_builtin(i);
    else
      compile_basicfunc_into_func(i);
  } else if (const std::int32_t k = find_definition(nextwordcf); k > 0) {
    if (compileword2[static_cast<std::size_t>(k)])
      run_definition(k);
    else if (!compile_hilevelfunc_into_func(k))
      refuse_to_compile(nextword);
  } else {
    compile_highstuff_into_func(present_funcdefinition, nextword);
  }
  if (take_compile_overflow() && compilemode != 0) {
    telln("  DEFINITION TOO LONG FOR THE COMPILE BUFFER.  ");
    chichi();
  }
}

void interpret_word() {
  const std::int32_t len = nextword[0];
  const std::uint8_t first = nextword[1];
  if (nextword[len] == ',') {
    push_text(nextword + 1, static_cast<std::size_t>(len - 1));
    commalistcounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(commalistcounter) + 1u);
    return;
  }
  switch (first) {
    case '}':
      if (len < 2 || nextword[len] != '}') return;
      push_text(nextword + 2, static_cast<std::size_t>(len - 2));
      return;
    case ':':
      push_text(nextword + 2, static_cast<std::size_t>(len - 1));
      return;
    case '$':
      VELTRAMONIsign_dollar();
      return;
    default:
      break;
  }
  if (number_shaped(nextword)) {
    push_counted(nextword);
    return;
  }
  switch (first) {
    case '~':
      VELTRAMONIsign_wave();
      return;
    case '^':
      VELTRAMONIsign_pointup();
      return;
    case '\'':
      VELTRAMONIsign_apostroph();
      return;
    default:
      break;
  }
  if (const std::int32_t i = find_builtin(nextwordcf); i > 0) {
    run_builtin(i);
  } else if (const std::int32_t k = find_definition(nextwordcf); k > 0) {
    run_definition(k);
  } else {
    telln("     ");
    telln("HEAL THIS PLS");
    chichi();
  }
}

bool get_line() {
  if (compiledoc_active != 0) return compiledoc_nextline();
  console_puts("   ");
  cupdate();
  xgets(buf, 256);
  std::size_t n = std::strlen(reinterpret_cast<const char*>(buf));
  if (n > 0 && buf[n - 1] == '\n') --n;
  if (n > 255) n = 255;
  textline[0] = static_cast<std::uint8_t>(n);
  std::memcpy(textline + 1, buf, n);
  return true;
}

}  // namespace

void interpret_textline() {
  if (textline[0] == 0) return;
  currentpos_intextline = 1;
  for (;;) {
    if (domorenow == 0) return;
    const bool remark_was_open = a_long_remark != 0;
    textline_nextword();
    if (remark_was_open && a_long_remark != 0) return;
    while (a_remark != 0) textline_nextword();
    if (nextword[0] == 0) return;
    strtolowercase(nextword, nextwordcf);
    if (hook_pending()) {
      nextword_highproc();
      continue;
    }
    if (compilemode != 0)
      compile_word();
    else
      interpret_word();
  }
}

void interpret_next_line() {
  if (!get_line()) return;
  interpret_textline();
}

void outer_loop() {
  while (domorenow != 0) interpret_next_line();
}

// Comma lists.
void VELTRAMONImakenewlist() { commalistcounter = 0; }
void VELTRAMONIlistok() { tostk(commalistcounter); }

// @: a list of numeric commands ending at -1 or the bottom of the stack; the
// first one decides.
void VELTRAMONI_signat() {
  if (morenow <= 0) return;
  std::int32_t value = fromstk();
  if (value == -1 || morenow <= 0) return;
  tesnistkptr = 0;
  std::int32_t first = value;
  bool kept = false;
  for (;;) {
    if (!kept) {
      first = value;
      kept = true;
    }
    if (tesnistkptr < kModeCodeSlots - 1) tesnistk[static_cast<std::size_t>(++tesnistkptr)] = value;
    value = fromstk();
    if (value == -1 || morenow <= 0) break;
  }
  tesnistkptr = 0;
  switch (first) {
    case 14:
      tesniinit1();
      break;
    case 18:
      tesniexinit2();
      break;
    case 24:
      txt_force();
      break;
    default:
      break;
  }
}

}  // namespace korva
