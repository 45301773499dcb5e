/*
 * Builds a definition cell by cell in one shared buffer and, on closing, copies it into a code
 * block of its own. word_slash_slash_sublime sets a hook, through which the next word reaches
 * take_definition_name; that makes the table entry and starts the buffer. The compile_ functions
 * then append calls and literals until word_super_bar adds the finish cell, fills in self calls
 * and registers the block. Failures end in abort_run, which forgets an entry still without a
 * block. With one buffer, only one definition can be open at a time.
 */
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

std::array<Addr, kFunctionSlots> definition_name_texts{};
// A 0 marks an entry still without code; numbers start at 1, as newest_definition is raised before
// it is used.
std::array<Addr, kFunctionSlots> definition_blocks{};
std::array<std::int32_t, kFunctionSlots> definition_sizes{};
std::array<std::uint8_t, kFunctionSlots + 6> definition_compile_flags{};
std::int32_t newest_definition = 0;
std::int32_t compile_mode = 0;
Addr compile_buffer = 0;
// Index of the last word written. Word 0 stays unused, so buffer positions match word positions in
// the finished block.
std::int32_t compile_index = 0;
std::array<std::int32_t, 5> label_position{};
std::array<std::int32_t, 5> label_pending_forward{};

namespace {

bool overflowed = false;
// Buffer positions where the open definition calls itself; they receive the
// code field of its block once the block exists.
std::vector<std::int32_t> self_calls;

Addr buffer_word(std::int32_t position) { return compile_buffer + 4u * static_cast<Addr>(position); }

}  // namespace

void allocate_compiler_tables() {
  if (compile_buffer == 0) compile_buffer = lang::alloc_zeroed(4u * kCompileBufferWords);
}

const std::uint8_t* definition_name(std::int32_t k) {
  return text_at(definition_name_texts[static_cast<std::size_t>(k)]);
}

void compile_append(std::int32_t word) {
  if (compile_index < 0) compile_index = 0;
  // The last word filled is kCompileBufferWords - 2. Later words are dropped silently, and the
  // flag makes word_super_bar reject the whole definition.
  if (compile_index >= kCompileBufferWords - 2) {
    overflowed = true;
    return;
  }
  lang::wr32(buffer_word(++compile_index), word);
}

// The halves go in memory order, so the eight bytes behind the literal's cell read back as the
// same double.
void compile_append_real(double x) {
  std::int32_t halves[2];
  std::memcpy(halves, &x, 8);
  compile_append(halves[0]);
  compile_append(halves[1]);
}

std::int32_t compile_position() { return compile_index; }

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

void compile_builtin_call(std::int32_t index) { compile_append(static_cast<std::int32_t>(builtin_code_field(index))); }

bool compile_definition_call(std::int32_t funcnum) {
  const Addr block = definition_blocks[static_cast<std::size_t>(funcnum)];
  if (block != 0) {
    // Calls name the code field, which is word 1 of the block: a block at 1000 is called as 1004.
    compile_append(static_cast<std::int32_t>(block + 4));
    return true;
  }
  // Only the definition being compiled may name itself before it has a
  // block: the cell is filled in when the definition is closed. An older
  // definition without code (one a compile-time word opened and left) has
  // nothing to call.
  if (funcnum != newest_definition || compile_mode == 0) return false;
  compile_append(0);
  // Recorded after the append, so it is the placeholder's own position: 7 here becomes the word at
  // block + 28 on closing.
  self_calls.push_back(compile_index);
  return true;
}

namespace {
void compile_text_literal(Addr cell, const std::uint8_t* chars, std::int32_t len) {
  compile_append(static_cast<std::int32_t>(cell));
  compile_append(len);
  // One word per character, sign-extended: 200 is stored as -56, and the decoder's mask with 0xFF
  // gives 200 again.
  for (std::int32_t i = 0; i < len; ++i) compile_append(static_cast<std::int8_t>(chars[i]));
}
}  // namespace

void compile_number_literal(const std::uint8_t* word) { compile_text_literal(number_literal_cell, word + 1, word[0]); }

// The first character picks the kind of literal and is not part of its value. A quoted or braced
// word without its closing mark falls out of the switch and is refused, which aborts the run.
void compile_stack_literal(std::int32_t, const std::uint8_t* word) {
  const std::int32_t len = word[0];
  if (len == 0) return;
  const std::uint8_t first = word[1];
  const std::uint8_t* body = word + 2;
  switch (first) {
    case '$':
      compile_append(static_cast<std::int32_t>(rich_literal_cell));
      compile_append_real(real_rule(body, static_cast<std::size_t>(len - 1)));
      return;
    case '~':
    case '^':
      compile_append(static_cast<std::int32_t>(first == '~' ? simple_literal_cell : var_literal_cell));
      compile_append(int_rule(body, static_cast<std::size_t>(len - 1)));
      return;
    case '\'':
      if (len > 2 && word[len] == '\'') {
        compile_append(static_cast<std::int32_t>(text_literal_cell));
        compile_append(1);
        // The digits between the quotes are a character code: '65' becomes a one-character text
        // holding A.
        compile_append(int_rule(body, static_cast<std::size_t>(len - 2)));
        return;
      }
      break;
    case ':':
      compile_text_literal(text_literal_cell, body, len - 1);
      return;
    case '}':
      if (len > 1 && word[len] == '}') {
        compile_text_literal(text_literal_cell, body, len - 2);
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
  print_line(" ");
  std::uint8_t line[262];
  line[0] = 0;
  line[++line[0]] = ' ';
  // Stops at length 252, so the two spaces and the question mark bring the length byte to 255 at
  // most.
  for (int i = 1; i <= len && line[0] < 252; ++i) line[++line[0]] = word[i];
  line[++line[0]] = ' ';
  line[++line[0]] = ' ';
  line[++line[0]] = '?';
  print_line(line);
  abort_run();
}

bool open_definition_entry() {
  if (newest_definition >= kFunctionSlots - 1) {
    print_line("  NO ROOM FOR MORE DEFINITIONS.  ");
    abort_run();
    return false;
  }
  const std::int32_t k = ++newest_definition;
  const auto ks = static_cast<std::size_t>(k);
  lang::release(definition_name_texts[ks]);
  const std::uint32_t len = next_word_lowered[0];
  // Room for the length byte, the characters and a final 0, with one byte to spare.
  const Addr name = lang::alloc(len + 3);
  std::uint8_t* p = lang::host(name, len + 3);
  if (p) {
    std::memcpy(p, next_word_lowered, len + 1);
    p[len + 1] = 0;
  }
  definition_name_texts[ks] = name;
  name_definition(k, next_word_lowered);
  definition_blocks[ks] = 0;
  definition_compile_flags[ks] = 0;
  definition_sizes[ks] = 2;
  return true;
}

void forget_newest_definition() {
  if (newest_definition <= 0) return;
  const auto ks = static_cast<std::size_t>(newest_definition);
  unname_newest_definition(newest_definition);
  lang::release(definition_name_texts[ks]);
  // Zeroed because the next open_definition_entry releases whatever this slot holds, and the text
  // is already gone.
  definition_name_texts[ks] = 0;
  definition_blocks[ks] = 0;
  --newest_definition;
  self_calls.clear();
}

void take_definition_name() {
  next_word_hook = no_word_hook;
  label_position.fill(0);
  label_pending_forward.fill(0);
  self_calls.clear();
  // On failure abort_run has already reset everything, so nothing may be appended.
  if (!open_definition_entry()) return;
  compile_index = 0;
  // Becomes word 1, the code field of the finished block.
  compile_append(colon_code);
}

// //sublime and //bt: the next word names a new definition.
void word_slash_slash_sublime() {
  compile_mode = 1;
  next_word_hook = take_definition_name;
}
void word_slash_slash_bt() { word_slash_slash_sublime(); }

// super| and bt|: the definition gets its own code block.
void word_super_bar() {
  if (compile_mode == 0) return;
  compile_mode = 0;
  if (newest_definition == 0) return;
  const auto ks = static_cast<std::size_t>(newest_definition);
  definition_compile_flags[ks] = 0;
  compile_append(static_cast<std::int32_t>(finish_cell));
  // Tested after the finish cell is appended, so a finish cell that did not fit is caught too.
  if (take_compile_overflow()) {
    compile_index = 0;
    print_line("  DEFINITION TOO LONG FOR THE COMPILE BUFFER.  ");
    compile_mode = 1;  // so the abort drops it
    abort_run();
    return;
  }
  const std::int32_t n = compile_index;
  definition_sizes[ks] = n;
  // Words 0 to n + 1: with n = 5 that is 28 bytes, where words 1 to 5 are copied and words 0 and 6
  // stay zero.
  const std::uint32_t bytes = 4u * static_cast<std::uint32_t>(n) + 8;
  const Addr block = lang::alloc_zeroed(bytes);
  if (block == 0) {
    print_line("  NO MEMORY LEFT FOR THE DEFINITION.  ");
    compile_mode = 1;
    abort_run();
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i)
    lang::wr32(block + 4u * static_cast<Addr>(i), compiled_word(i));
  // Must follow the copy, which would otherwise put the 0 placeholders back over these addresses.
  for (std::int32_t position : self_calls)
    lang::wr32(block + 4u * static_cast<Addr>(position), static_cast<std::int32_t>(block + 4));
  self_calls.clear();
  definition_blocks[ks] = block;
  // Registered once every word is in place; from here on is_code_field can accept block + 4 and
  // calls to it can be decoded.
  register_code_block(block, bytes);
  compile_index = 0;
}
void word_bt_bar() { word_super_bar(); }

void word_compiletime() {
  // word_super_bar clears this flag on closing, so the mark lasts only when set after the
  // definition is closed. With no definition it lands in slot 0, which belongs to none.
  definition_compile_flags[static_cast<std::size_t>(newest_definition < 0 ? 0 : newest_definition)] = 255;
}

}  // namespace korva
