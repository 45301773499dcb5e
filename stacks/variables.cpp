// Variables: the defining words var, stkvar and varstring, which take the
// next word as a name and build a two-word code block (code pointer, address
// of the storage), and the words that work on a variable's cell or buffer.
// Cells and buffers live in the language's memory; every access goes through
// its checked accessors, and a text is copied into a buffer only when the
// buffer's block can hold it.
#include <cstdint>

#include "core/abort.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "stacks/arith.hpp"
#include "stacks/cell_stack.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"

namespace korva {

// Name hooks of the defining words.
void take_variable_name();
void take_stack_variable_name();
void take_varstring_name();

namespace {

constexpr std::uint32_t kCellBytes = 4;
constexpr std::uint32_t kTextBufferBytes = 259;
constexpr std::uint32_t kVariableBlockBytes = 16;  // words 0..2 and a spare

void give_up_variable(const char* message) {
  forget_newest_definition();
  compile_mode = 0;
  compile_index = 0;
  print_line(message);
  abort_run();
}

// Steps of every name hook: entry for the folded name, storage, code block.
void define_variable(std::int32_t code_pointer, std::uint32_t storage_bytes) {
  next_word_hook = no_word_hook;
  compile_mode = 0;  // a full table aborts; no open definition to drop then
  if (!open_definition_entry()) return;
  const auto k = static_cast<std::size_t>(newest_definition);
  const Addr storage = lang::alloc_zeroed(storage_bytes);
  const Addr block = storage ? lang::alloc_zeroed(kVariableBlockBytes) : 0;
  if (block == 0) {
    lang::release(storage);
    give_up_variable("  NO MEMORY LEFT FOR THE VARIABLE.  ");
    return;
  }
  definition_sizes[k] = 2;
  compile_index = 0;
  compile_append(code_pointer);
  compile_append(static_cast<std::int32_t>(storage));
  definition_compile_flags[k] = 0;
  for (std::int32_t i = 1; i <= 2; ++i) lang::wr32(block + 4u * static_cast<Addr>(i), compiled_word(i));
  compile_index = 0;
  definition_blocks[k] = block;
  register_code_block(block, kVariableBlockBytes);
}

// Arms a name hook. Inside an open definition a variable would take over
// the compile buffer and leave the definition without its code, so there the
// definition is given up with a message instead.
void arm(WordHook hook) {
  if (compile_mode != 0) {
    print_line("  VARIABLES ARE DEFINED OUTSIDE DEFINITIONS.  ");
    abort_run();
    return;
  }
  compile_mode = 1;
  next_word_hook = hook;
}

// Pops the address of a cell (or buffer) from the var stack.
Addr pop_address() {
  const auto a = static_cast<Addr>(var_cells[static_cast<std::size_t>(var_depth)]);
  --var_depth;
  return a;
}

template <typename Op>
void update_cell(Op op) {
  if (!var_has(1)) return;
  const Addr a = pop_address();
  lang::wr32(a, op(lang::rd32(a)));
}

void push_cell_test(std::int32_t wanted) {
  if (!var_has(1) || main_depth >= kMainMax) return;
  push_flag(lang::rd32(pop_address()) == wanted);
}

void store_from_main() {
  if (!main_has(1) || !var_has(1)) return;
  const Addr a = pop_address();
  const std::int32_t n = pop_int();
  if (a != 0) lang::wr32(a, n);
}

void push_cell() {
  if (!var_has(1) || main_depth >= kMainMax) return;
  push_int(lang::rd32(pop_address()));
}

}  // namespace

void take_variable_name() { define_variable(variable_code, kCellBytes); }
void take_stack_variable_name() { define_variable(stack_variable_code, kCellBytes); }
void take_varstring_name() { define_variable(variable_code, kTextBufferBytes); }

void word_var() { arm(take_variable_name); }
void word_stkvar() { arm(take_stack_variable_name); }
void word_varstring() { arm(take_varstring_name); }

void word_greater_var() { store_from_main(); }
void word_set() { store_from_main(); }
void word_var_greater() { push_cell(); }
void word_is() { push_cell(); }

// ( n addr -- ): the cell at addr := n.
void word_rightparen_var() {
  if (!var_has(2)) return;
  const Addr a = pop_address();
  const std::int32_t n = var_cells[static_cast<std::size_t>(var_depth)];
  --var_depth;
  lang::wr32(a, n);
}

// ( addr -- n )
void word_var_rightparen() {
  if (!var_has(1)) return;
  auto& top = var_cells[static_cast<std::size_t>(var_depth)];
  top = lang::rd32(static_cast<Addr>(top));
}

void word_incvar() {
  update_cell([](std::int32_t v) { return wrap_add(v, 1); });
}
void word_inc4var() {
  update_cell([](std::int32_t v) { return wrap_add(v, 4); });
}
void word_addvar() {
  if (!main_has(1) || !var_has(1)) return;
  const std::int32_t n = pop_int();
  update_cell([n](std::int32_t v) { return wrap_add(v, n); });
}
void word_setbasis() {
  update_cell([](std::int32_t) { return 0; });
}
void word_setdance() {
  update_cell([](std::int32_t) { return 1; });
}
void word_visbasis() { push_cell_test(0); }
void word_visdance() { push_cell_test(1); }
void word_vmul2() {
  update_cell([](std::int32_t v) { return wrap_add(v, v); });
}
void word_vmul4() {
  update_cell([](std::int32_t v) { return shl32(v, 2); });
}
void word_vmul16() {
  update_cell([](std::int32_t v) { return shl32(v, 4); });
}
void word_vdiv2() {
  update_cell([](std::int32_t v) { return dos_div(v, 2); });
}
void word_vdiv4() {
  update_cell([](std::int32_t v) { return dos_div(v, 4); });
}
void word_vdiv16() {
  update_cell([](std::int32_t v) { return dos_div(v, 16); });
}

// var ( addr -- ), main ( -- text ): a copy of the text in the buffer. Only
// a live block is read, and never past its end.
void word_varstr_greater() {
  if (!var_has(1) || main_depth >= kMainMax) return;
  const Addr a = pop_address();
  const std::uint32_t size = lang::block_size(a);
  const std::uint8_t* p = size ? lang::host(a, size) : nullptr;
  if (!p) {
    static const std::uint8_t empty[1] = {0};
    push_text(empty, 0);
    return;
  }
  std::uint32_t len = p[0];
  if (len + 1 > size) len = size - 1;
  push_text(p + 1, len);
}

// main ( text -- ), var ( addr -- ): the text goes into the buffer when the
// buffer's block holds its length byte and characters; popped either way.
void word_greater_varstr() {
  if (!main_has(1) || !var_has(1)) return;
  const Addr a = pop_address();
  const std::uint8_t* t = main_item(1);
  const std::uint32_t bytes = 1u + t[0];
  if (lang::block_size(a) >= bytes) {
    if (std::uint8_t* p = lang::host(a, bytes)) {
      for (std::uint32_t i = 0; i < bytes; ++i) p[i] = t[i];
    }
  }
  pop_free();
}

}  // namespace korva
