#include "core/char_streams.hpp"

#include <cstring>
#include <string>

#include "core/executor.hpp"
#include "core/state.hpp"
#include "platform/text_file.hpp"
#include "stacks/number_text.hpp"

namespace korva {

platform::FileHandle varia_intextfile;
platform::AtomicFile varia_textfile;
std::uint8_t ch14 = ' ';
std::uint8_t ch13 = ' ';
CharRoutine extra_performer1 = nullptr;
std::uint8_t ntext14[256];

namespace {
constexpr std::uint8_t kCR = '\r';
constexpr std::uint8_t kLF = '\n';
}  // namespace

namespace {

// The name in main-stack slot `slot` into ntext14; the slot is freed.
std::string take_name(std::int32_t slot) {
  ntext14[0] = 0;
  if (slot < 1 || slot > morenow) return {};
  const Addr block = main_slot(slot);
  const std::uint8_t* name = text_at(block);
  const std::size_t n = name[0];  // at most 255: room for the zero after it
  std::memcpy(ntext14, name + 1, n);
  ntext14[n] = 0;
  lang::release(block);
  set_main_slot(slot, 0);
  return std::string(reinterpret_cast<const char*>(ntext14), n);
}

}  // namespace

platform::FileHandle open_varia(std::int32_t slot, const char* mode) {
  const std::string name = take_name(slot);
  if (name.empty()) return nullptr;
  return platform::dos_fopen(name, mode);
}

platform::AtomicFile create_varia(std::int32_t slot) {
  const std::string name = take_name(slot);
  if (name.empty()) return {};
  return platform::AtomicFile::open_dos(name);
}

bool read_varia(CharRoutine routine) {
  if (!varia_intextfile) return true;
  platform::TextReader reader(varia_intextfile.get(), true);
  const bool running = performingaddress != 0;
  ch13 = ' ';
  ch14 = ' ';
  for (;;) {
    const int c = reader.get();
    if (c == EOF || c == 255) break;
    ch14 = static_cast<std::uint8_t>(c);
    if (ch14 == kCR) {
      ch14 = kLF;
      if (routine) routine();
      ch13 = kCR;
    } else if (ch14 == kLF) {
      if (ch13 == kCR) continue;  // the second half of a CR LF pair
      if (routine) routine();
      ch13 = kLF;
    } else {
      if (routine) routine();
      ch13 = ch14;
    }
    if (running && performingaddress == 0) {  // the routine aborted
      varia_intextfile.reset();
      return false;
    }
  }
  varia_intextfile.reset();
  return true;
}

void write_to_varia() {
  if (!varia_textfile) return;
  platform::TextWriter(varia_textfile.get(), true).put(ch14);
}

void perform21relax() {
  push_char(ch14);
  nested_call(p21r_tantra);
  if (!main_has(1)) return;
  const std::uint8_t* top = main_item(1);
  if (top[0] == 0) {
    pop_free();
    return;
  }
  ch14 = top[1];
  pop_free();
  write_to_varia();
}

}  // namespace korva
