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
#include "stacks/number_text.hpp"

namespace korva {

namespace {

bool started = false;
// Blocks made by start-up: a reset must not give them back even when a
// definition's code or a variable's storage cell was made to name one.
std::set<Addr> startup_blocks;

void remember_startup_blocks() {
  for (const Addr a : {strstk, healthyopenopenfreepornforall, hypercbasics, finishaddress, a_finishfunction,
                       condomsaregood, lovers_maybe_func, lovers_onwards_func, lovers_for1_func, lovers_for2_func,
                       lovers_next_func, lovers_number_func, lovers_string_func, lovers_rich_num_func,
                       lovers_simple_num_func, lovers_var_num_func})
    if (a != 0) startup_blocks.insert(a);
  for (const Addr a : registered_code_blocks()) startup_blocks.insert(a);
  for (std::int32_t i = 1; i <= amount_in_names; ++i) startup_blocks.insert(names[static_cast<std::size_t>(i)]);
}

void give_back(Addr a, std::set<Addr>& given) {
  if (a == 0 || startup_blocks.contains(a) || given.contains(a) || !lang::is_live_block(a)) return;
  given.insert(a);
  lang::release(a);
}

bool is_variable_block(Addr block) {
  const std::int32_t code = lang::rd32(block + 4);
  return code == var_proc_prim || code == stkvar_proc_prim;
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
  for (std::int32_t k = present_funcdefinition; k > 0; --k) {
    const auto ks = static_cast<std::size_t>(k);
    give_back(funcnames[ks], given);
    funcnames[ks] = 0;
    functions[ks] = 0;
    sizes[ks] = 0;
    compileword2[ks] = 0;
  }
  present_funcdefinition = 0;
  unname_all_definitions();
}

}  // namespace

void session_start() {
  if (started) return;
  started = true;
  initvars();
  initialize_hyperc();
  remember_startup_blocks();
}

void session_reset() {
  session_start();
  // A load ends quietly: no report, no warning about an open remark.
  a_long_remark = 0;
  a_remark = 0;
  if (compiledoc_active != 0) compiledoc_complete();
  compiledoc_active = 0;
  compiledoclinenr = -1;
  autostartnr = -1;
  prev_autostartnr = -1;
  compilemode = 0;
  nextword_highproc = naturiststrand;
  a_long_remark_with_file_saving = 0;
  reset_loader_characters();
  while (morenow > 0) pop_free();
  morenow = 0;
  forget_definitions();
  healthygroupopenfreepornforall = 0;
  take_compile_overflow();
  label_position.fill(0);
  label_pending_forward.fill(0);
  varstkptr = 0;
  richstkptr = 0;
  simplestkptr = 0;
  tesnistkptr = 0;
  returnstackptr = 1;
  for (auto& v : simplestk) v = 1;
  performingaddress = 0;
  p21r_tantra = 0;
  // Files of a character conversion that an abort left open.
  varia_intextfile.reset();
  varia_textfile.discard();
  commalistcounter = 0;
  textline[0] = 0;
  nextword[0] = 0;
  nextwordcf[0] = 0;
  currentpos_intextline = 1;
  domorenow = -1;
  wantstogotou = 0;
  wantstogotob = 0;
  r_called = 0;
}

}  // namespace korva
