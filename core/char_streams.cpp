#include "core/char_streams.hpp"

#include <cstring>

#include "core/executor.hpp"
#include "core/state.hpp"
#include "platform/text_file.hpp"
#include "stacks/number_text.hpp"

namespace korva {

platform::FileHandle varia_intextfile;
platform::FileHandle varia_textfile;
std::uint8_t ch14 = ' ';
std::uint8_t ch13 = ' ';
CharRoutine extra_performer1 = nullptr;
std::uint8_t ntext14[256];

namespace {
constexpr std::uint8_t kCR = '\r';
constexpr std::uint8_t kLF = '\n';
}  // namespace

platform::FileHandle open_varia(std::int32_t slot, const char* mode) {
  ntext14[0] = 0;
  if (slot < 1 || slot > morenow) return nullptr;
  const Addr block = main_slot(slot);
  const std::uint8_t* name = text_at(block);
  const std::size_t n = name[0];  // at most 255: room for the zero after it
  std::memcpy(ntext14, name + 1, n);
  ntext14[n] = 0;
  lang::release(block);
  set_main_slot(slot, 0);
  if (n == 0) return nullptr;
  return platform::dos_fopen(std::string(reinterpret_cast<const char*>(ntext14), n), mode);
}

void read_varia(CharRoutine routine) {
  if (!varia_intextfile) return;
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
    if (running && performingaddress == 0) break;  // the routine aborted
  }
  varia_intextfile.reset();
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
