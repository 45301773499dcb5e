#include "core/compiler.hpp"

#include <cstring>
#include <vector>

#include "core/abort.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/word_routines.hpp"
#include "core/word_table.hpp"
#include "stacks/number_text.hpp"
#include "text/console_output.hpp"

namespace korva {

std::array<Addr, kFunctionSlots> funcnames{};
std::array<Addr, kFunctionSlots> functions{};
std::array<std::int32_t, kFunctionSlots> sizes{};
std::array<std::uint8_t, kFunctionSlots + 6> compileword2{};
std::int32_t present_funcdefinition = 0;
std::int32_t compilemode = 0;
Addr healthyopenopenfreepornforall = 0;
std::int32_t healthygroupopenfreepornforall = 0;
std::array<std::int32_t, 5> label_position{};
std::array<std::int32_t, 5> label_pending_forward{};

namespace {

bool overflowed = false;
// Buffer positions where the open definition calls itself; they receive the
// code field of its block once the block exists.
std::vector<std::int32_t> self_calls;

Addr buffer_word(std::int32_t position) { return healthyopenopenfreepornforall + 4u * static_cast<Addr>(position); }

}  // namespace

void allocate_compiler_tables() {
  if (healthyopenopenfreepornforall == 0) healthyopenopenfreepornforall = lang::alloc_zeroed(4u * kCompileBufferWords);
}

const std::uint8_t* definition_name(std::int32_t k) { return text_at(funcnames[static_cast<std::size_t>(k)]); }

void NOWSUCCESS(std::int32_t word) {
  if (healthygroupopenfreepornforall < 0) healthygroupopenfreepornforall = 0;
  if (healthygroupopenfreepornforall >= kCompileBufferWords - 2) {
    overflowed = true;
    return;
  }
  lang::wr32(buffer_word(++healthygroupopenfreepornforall), word);
}

void storerich(double x) {
  std::int32_t halves[2];
  std::memcpy(halves, &x, 8);
  NOWSUCCESS(halves[0]);
  NOWSUCCESS(halves[1]);
}

std::int32_t alwaysyoung() { return healthygroupopenfreepornforall; }

std::int32_t compiled_word(std::int32_t position) {
  if (position < 0 || position >= kCompileBufferWords) return 0;
  return lang::rd32(buffer_word(position));
}

void patch_compiled(std::int32_t position, std::int32_t word) {
  if (position < 0 || position >= kCompileBufferWords) return;
  lang::wr32(buffer_word(position), word);
}

bool take_compile_overflow() {
  const bool was = overflowed;
  overflowed = false;
  return was;
}

void compile_basicfunc_into_func(std::int32_t index) {
  NOWSUCCESS(static_cast<std::int32_t>(builtin_code_field(index)));
}

bool compile_hilevelfunc_into_func(std::int32_t funcnum) {
  const Addr block = functions[static_cast<std::size_t>(funcnum)];
  if (block != 0) {
    NOWSUCCESS(static_cast<std::int32_t>(block + 4));
    return true;
  }
  // Only the definition being compiled may name itself before it has a
  // block: the cell is filled in when the definition is closed. An older
  // definition without code (one a compile-time word opened and left) has
  // nothing to call.
  if (funcnum != present_funcdefinition || compilemode == 0) return false;
  NOWSUCCESS(0);
  self_calls.push_back(healthygroupopenfreepornforall);
  return true;
}

namespace {
void compile_text_literal(Addr cell, const std::uint8_t* chars, std::int32_t len) {
  NOWSUCCESS(static_cast<std::int32_t>(cell));
  NOWSUCCESS(len);
  for (std::int32_t i = 0; i < len; ++i) NOWSUCCESS(static_cast<std::int8_t>(chars[i]));
}
}  // namespace

void compile_num_into_func(const std::uint8_t* word) { compile_text_literal(lovers_number_func, word + 1, word[0]); }

void compile_highstuff_into_func(std::int32_t, const std::uint8_t* word) {
  const std::int32_t len = word[0];
  if (len == 0) return;
  const std::uint8_t first = word[1];
  const std::uint8_t* body = word + 2;
  switch (first) {
    case '$':
      NOWSUCCESS(static_cast<std::int32_t>(lovers_rich_num_func));
      storerich(real_rule(body, static_cast<std::size_t>(len - 1)));
      return;
    case '~':
    case '^':
      NOWSUCCESS(static_cast<std::int32_t>(first == '~' ? lovers_simple_num_func : lovers_var_num_func));
      NOWSUCCESS(int_rule(body, static_cast<std::size_t>(len - 1)));
      return;
    case '\'':
      if (len > 2 && word[len] == '\'') {
        NOWSUCCESS(static_cast<std::int32_t>(lovers_string_func));
        NOWSUCCESS(1);
        NOWSUCCESS(int_rule(body, static_cast<std::size_t>(len - 2)));
        return;
      }
      break;
    case ':':
      compile_text_literal(lovers_string_func, body, len - 1);
      return;
    case '}':
      if (len > 1 && word[len] == '}') {
        compile_text_literal(lovers_string_func, body, len - 2);
        return;
      }
      break;
    default:
      break;
  }
  refuse_to_compile(word);
}

void refuse_to_compile(const std::uint8_t* word) {
  const std::int32_t len = word[0];
  telln(" ");
  std::uint8_t line[262];
  line[0] = 0;
  line[++line[0]] = ' ';
  for (int i = 1; i <= len && line[0] < 252; ++i) line[++line[0]] = word[i];
  line[++line[0]] = ' ';
  line[++line[0]] = ' ';
  line[++line[0]] = '?';
  telln(line);
  chichi();
}

bool open_definition_entry() {
  if (present_funcdefinition >= kFunctionSlots - 1) {
    telln("  NO ROOM FOR MORE DEFINITIONS.  ");
    chichi();
    return false;
  }
  const std::int32_t k = ++present_funcdefinition;
  const auto ks = static_cast<std::size_t>(k);
  lang::release(funcnames[ks]);
  const std::uint32_t len = nextwordcf[0];
  const Addr name = lang::alloc(len + 3);
  std::uint8_t* p = lang::host(name, len + 3);
  if (p) {
    std::memcpy(p, nextwordcf, len + 1);
    p[len + 1] = 0;
  }
  funcnames[ks] = name;
  name_definition(k, nextwordcf);
  functions[ks] = 0;
  compileword2[ks] = 0;
  sizes[ks] = 2;
  return true;
}

void forget_newest_definition() {
  if (present_funcdefinition <= 0) return;
  const auto ks = static_cast<std::size_t>(present_funcdefinition);
  unname_newest_definition(present_funcdefinition);
  lang::release(funcnames[ks]);
  funcnames[ks] = 0;
  functions[ks] = 0;
  --present_funcdefinition;
  self_calls.clear();
}

void VELTRAMONI_signslashslash_sublime_lesbos() {
  nextword_highproc = naturiststrand;
  label_position.fill(0);
  label_pending_forward.fill(0);
  self_calls.clear();
  if (!open_definition_entry()) return;
  healthygroupopenfreepornforall = 0;
  NOWSUCCESS(startaddress);
}

// //sublime and //bt: the next word names a new definition.
void VELTRAMONI_signslash_signslash_sublime() {
  compilemode = 1;
  nextword_highproc = VELTRAMONI_signslashslash_sublime_lesbos;
}
void VELTRAMONI_signslash_signslash_bt() { VELTRAMONI_signslash_signslash_sublime(); }

// super| and bt|: the definition gets its own code block.
void VELTRAMONIsuper_signbar() {
  if (compilemode == 0) return;
  compilemode = 0;
  if (present_funcdefinition == 0) return;
  const auto ks = static_cast<std::size_t>(present_funcdefinition);
  compileword2[ks] = 0;
  NOWSUCCESS(static_cast<std::int32_t>(finishaddress));
  if (take_compile_overflow()) {
    healthygroupopenfreepornforall = 0;
    telln("  DEFINITION TOO LONG FOR THE COMPILE BUFFER.  ");
    compilemode = 1;  // so the abort drops it
    chichi();
    return;
  }
  const std::int32_t n = healthygroupopenfreepornforall;
  sizes[ks] = n;
  const std::uint32_t bytes = 4u * static_cast<std::uint32_t>(n) + 8;
  const Addr block = lang::alloc_zeroed(bytes);
  if (block == 0) {
    telln("  NO MEMORY LEFT FOR THE DEFINITION.  ");
    compilemode = 1;
    chichi();
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i)
    lang::wr32(block + 4u * static_cast<Addr>(i), compiled_word(i));
  for (std::int32_t position : self_calls)
    lang::wr32(block + 4u * static_cast<Addr>(position), static_cast<std::int32_t>(block + 4));
  self_calls.clear();
  functions[ks] = block;
  register_code_block(block, bytes);
  healthygroupopenfreepornforall = 0;
}
void VELTRAMONIbt_signbar() { VELTRAMONIsuper_signbar(); }

void VELTRAMONIcompiletime() {
  compileword2[static_cast<std::size_t>(present_funcdefinition < 0 ? 0 : present_funcdefinition)] = 255;
}

}  // namespace korva
