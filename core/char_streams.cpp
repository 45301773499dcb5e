/*
 * Feeds the bytes of an input file one at a time to a routine through the shared stream_char, and
 * lets that routine pass them on to an output file. The openers get their file names from the main
 * stack through take_name. stream_input must be set before read_stream_file, and stream_output
 * before a routine that writes. The read loop notices an abort inside a routine through
 * instruction_pointer.
 */
#include "core/char_streams.hpp"

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/executor.hpp"
#include "core/state.hpp"
#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

platform::FileHandle stream_input;
platform::AtomicFile stream_output;
std::uint8_t stream_char = ' ';
std::uint8_t stream_previous_char = ' ';
CharRoutine stream_char_routine = nullptr;
std::uint8_t stream_file_name[256];

std::string remember_file_name(const std::uint8_t* name) {
  std::memcpy(stream_file_name, name, name[0] + 1u);  // at most 255 characters and their length
  return std::string(reinterpret_cast<const char*>(stream_file_name + 1), stream_file_name[0]);
}

namespace {
constexpr std::uint8_t kCR = '\r';
constexpr std::uint8_t kLF = '\n';
}  // namespace

namespace {

// The name in main-stack slot `slot` into stream_file_name; the slot is freed.
std::string take_name(std::int32_t slot) {
  // Emptied first, so a slot outside the stack leaves no earlier name behind.
  stream_file_name[0] = 0;
  if (slot < 1 || slot > main_depth) return {};
  const Addr block = main_slot(slot);
  std::string name = remember_file_name(text_at(block));
  lang::release(block);
  // The slot must not keep pointing at the block just released.
  set_main_slot(slot, 0);
  return name;
}

}  // namespace

platform::FileHandle open_stream_file(std::int32_t slot, const char* mode) {
  const std::string name = take_name(slot);
  if (name.empty()) return nullptr;
  return platform::dos_fopen(name, mode);
}

bool stream_file_opens(std::int32_t slot) {
  const std::string name = take_name(slot);
  if (name.empty()) return false;
  const int fd = platform::open_for_input(name);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

platform::AtomicFile create_stream_file(std::int32_t slot) {
  const std::string name = take_name(slot);
  if (name.empty()) return {};
  return platform::AtomicFile::open_dos(name);
}

bool read_stream_file(CharRoutine routine) {
  if (!stream_input) return true;
  platform::TextReader reader(stream_input.get(), true);
  // Outside a run instruction_pointer is 0 from the start, so a zero counts as an abort only if it
  // was nonzero here.
  const bool running = instruction_pointer != 0;
  stream_previous_char = ' ';
  stream_char = ' ';
  for (;;) {
    const int c = reader.get();
    if (c == EOF || c == 255) break;
    stream_char = static_cast<std::uint8_t>(c);
    if (stream_char == kCR) {
      stream_char = kLF;
      if (routine) routine();
      // The CR is remembered although the routine was given a line feed, so the LF of the pair is
      // skipped: A CR LF B reaches the routine as A, LF, B.
      stream_previous_char = kCR;
    } else if (stream_char == kLF) {
      if (stream_previous_char == kCR) continue;  // the second half of a CR LF pair
      if (routine) routine();
      stream_previous_char = kLF;
    } else {
      if (routine) routine();
      stream_previous_char = stream_char;
    }
    if (running && instruction_pointer == 0) {  // the routine aborted
      stream_input.reset();
      return false;
    }
  }
  stream_input.reset();
  return true;
}

void write_stream_char() {
  if (!stream_output) return;
  platform::TextWriter(stream_output.get(), true).put(stream_char);
}

void convert_stream_char() {
  push_char(stream_char);
  nested_call(char_converter_word);
  // An abort inside the word empties the main stack, so nothing is written then.
  if (!main_has(1)) return;
  const std::uint8_t* top = main_item(1);
  if (top[0] == 0) {
    pop_free();
    return;
  }
  // Only the first character of the result counts: "xy" writes x. It is read before pop_free, as
  // top points into the item.
  stream_char = top[1];
  pop_free();
  write_stream_char();
}

}  // namespace korva
