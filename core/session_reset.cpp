#include "core/session_reset.hpp"

#include <set>

#include "core/char_streams.hpp"
#include "core/compiler.hpp"
#include "core/executor.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/startup.hpp"
#include "core/state.hpp"
#include "core/word_table.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

bool started = false;
// Blocks made by start-up: a reset must not give them back even when a
// definition's code or a variable's storage cell was made to name one.
std::set<Addr> startup_blocks;

void remember_startup_blocks() {
  for (const Addr a :
       {main_slot_table, compile_buffer, builtin_code_fields, finish_cell, finish_code_field, jump_cell, branch_cell,
        check_branch_cell, loop_start_cell, loop_test_cell, loop_next_cell, number_literal_cell, text_literal_cell,
        rich_literal_cell, simple_literal_cell, var_literal_cell})
    if (a != 0) startup_blocks.insert(a);
  for (const Addr a : registered_code_blocks()) startup_blocks.insert(a);
  for (std::int32_t i = 1; i <= builtin_count; ++i) startup_blocks.insert(builtin_names[static_cast<std::size_t>(i)]);
}

void give_back(Addr a, std::set<Addr>& given) {
  if (a == 0 || startup_blocks.contains(a) || given.contains(a) || !lang::is_live_block(a)) return;
  given.insert(a);
  lang::release(a);
}

bool is_variable_block(Addr block) {
  const std::int32_t code = lang::rd32(block + 4);
  return code == variable_code || code == stack_variable_code;
}

// Every code block made since start-up, also one no definition names any
// more (re-pointed by setwarpaddress), each once; a variable's storage only
// when it is not some definition's code, which a program may have made it
// name.
void forget_definitions() {
  std::set<Addr> code;
  for (const Addr block : registered_code_blocks())
    if (!startup_blocks.contains(block) && lang::is_live_block(block)) code.insert(block);
  std::set<Addr> given;
  for (const Addr block : code) {
    if (!is_variable_block(block)) continue;
    const auto storage = static_cast<Addr>(lang::rd32(block + 8));
    if (!code.contains(storage)) give_back(storage, given);
  }
  for (const Addr block : code) {
    unregister_code_block(block);
    give_back(block, given);
  }
  for (std::int32_t k = newest_definition; k > 0; --k) {
    const auto ks = static_cast<std::size_t>(k);
    give_back(definition_name_texts[ks], given);
    definition_name_texts[ks] = 0;
    definition_blocks[ks] = 0;
    definition_sizes[ks] = 0;
    definition_compile_flags[ks] = 0;
  }
  newest_definition = 0;
  unname_all_definitions();
}

}  // namespace

void session_start() {
  if (started) return;
  started = true;
  allocate_start_up_state();
  register_builtin_words();
  remember_startup_blocks();
}

void session_reset() {
  session_start();
  // A load ends quietly: no report, no warning about an open remark.
  in_long_remark = 0;
  in_remark = 0;
  if (load_active != 0) end_load();
  load_active = 0;
  load_line_number = -1;
  autostart_to_run = -1;
  autostart_before_load = -1;
  compile_mode = 0;
  next_word_hook = no_word_hook;
  in_saved_long_remark = 0;
  reset_loader_characters();
  while (main_depth > 0) pop_free();
  main_depth = 0;
  forget_definitions();
  compile_index = 0;
  take_compile_overflow();
  label_position.fill(0);
  label_pending_forward.fill(0);
  var_depth = 0;
  rich_depth = 0;
  simple_depth = 0;
  mode_code_depth = 0;
  return_depth = 1;
  for (auto& v : simple_cells) v = 1;
  instruction_pointer = 0;
  char_converter_word = 0;
  // Files of a character conversion that an abort left open.
  stream_input.reset();
  stream_output.discard();
  comma_list_count = 0;
  text_line[0] = 0;
  next_word[0] = 0;
  next_word_lowered[0] = 0;
  line_position = 1;
  keep_running = -1;
  end_into_menu = 0;
  end_into_batch = 0;
  end_into_restart = 0;
}

}  // namespace korva
