// Small file utilities: test for a file, join text files, copy in capitals,
// pass every character through a user word, count lines, words and
// characters, and show a text in hexadecimal.
#include <cstdint>
#include <string>

#include "core/char_streams.hpp"
#include "core/executor.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/command_templates.hpp"
#include "dos/file_commit.hpp"
#include "dos/file_slots.hpp"
#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

// The counters of `countlines`.
std::int32_t count_lines = 0;
std::int32_t count_words = 0;
std::int32_t count_chars = 0;
std::int32_t current_word_length = 0;

void count_stream_char() {
  if (stream_char == '\n') ++count_lines;
  if (stream_char == ' ' || stream_char == '\n') {
    if (current_word_length > 0) ++count_words;
    current_word_length = 0;
    ++count_chars;
  } else {
    ++current_word_length;
    ++count_chars;
  }
}

void write_stream_char_upper() {
  stream_char = fold_upper(stream_char);
  write_stream_char();
}

// While a conversion reads its input through the streams, a word that would
// open others over them (from the user word it runs) takes its texts and
// does no more, as if its files did not open.
bool streams_busy(std::int32_t texts) {
  if (!stream_conversion_running) return false;
  for (std::int32_t slot = main_depth - texts + 1; slot <= main_depth; ++slot) release_slot(slot);
  main_depth -= texts;
  return true;
}

// Joins `inputs` files named below the output name into it, deepest first.
// Every input is read as it was before the word: the output takes its place
// only at the end.
void join_files(std::int32_t inputs) {
  const std::int32_t count = inputs + 1;
  if (!main_has(count) || streams_busy(count)) return;
  const std::int32_t base = main_depth - count;
  stream_input = open_stream_file(base + 1, "rt");
  if (stream_input) {
    stream_output = create_stream_file(base + count);
    const std::string output = file_name_taken();
    if (stream_output) {
      read_stream_file(write_stream_char);
      for (std::int32_t k = 2; k <= inputs; ++k) {
        stream_input = open_stream_file(base + k, "rt");
        read_stream_file(write_stream_char);
      }
      commit_file(stream_output, output);
    }
    stream_input.reset();
  }
  for (std::int32_t slot = base + 1; slot <= base + count; ++slot) release_slot(slot);
  main_depth = base;
}

}  // namespace

void word_alreadyfile() {
  if (!main_has(1) || main_item(1)[0] == 0) return;
  const bool found = stream_file_opens(main_depth);
  --main_depth;
  push_flag(found);
}

void word_appendix() { join_files(2); }
void word_tripendix() { join_files(3); }
void word_quadrupendix() { join_files(4); }

// ( in out -- )
void word_file2upc() {
  if (!main_has(2) || streams_busy(2)) return;
  const std::int32_t in = main_depth - 1;
  const std::int32_t out = main_depth;
  stream_input = open_stream_file(in, "rt");
  if (stream_input) {
    stream_output = create_stream_file(out);
    const std::string output = file_name_taken();
    if (stream_output) {
      read_stream_file(write_stream_char_upper);
      commit_file(stream_output, output);
    }
    stream_input.reset();
  }
  release_slot(in);
  release_slot(out);
  main_depth -= 2;
}

// ( name warp -- ) The word at warp gets every character of name.TXT as a
// one-character text and leaves the character that goes to name.NEW.
void word_txt2new() {
  if (!main_has(2)) return;
  const std::int32_t warp = pop_int();
  const std::string name = pop_file_name();
  if (warp <= 0 || name.empty() || stream_conversion_running) return;
  const auto input_name = fill_template("%s.TXT", {name}, kFileNameRoom);
  const auto output_name = fill_template("%s.NEW", {name}, kFileNameRoom);
  if (!input_name || !output_name) return;
  stream_input = platform::dos_fopen(*input_name, "rt");
  if (!stream_input) return;
  stream_output = platform::AtomicFile::open_dos(*output_name);
  if (!stream_output) {
    stream_input.reset();
    return;
  }
  char_converter_word = static_cast<Addr>(warp);
  stream_conversion_running = true;
  // A word that fails stops the conversion: the old .NEW file stays.
  const bool whole = read_stream_file(convert_stream_char);
  stream_conversion_running = false;
  stream_input.reset();
  if (whole)
    commit_file(stream_output, *output_name);
  else
    stream_output.discard();
}

// ( name -- lines words chars )
void word_countlines() {
  if (!main_has(1)) return;
  count_lines = count_words = count_chars = current_word_length = 0;
  if (!streams_busy(1)) {
    stream_input = open_stream_file(main_depth, "rt");
    --main_depth;
    read_stream_file(count_stream_char);
  }
  push_int(count_lines);
  push_int(count_words);
  push_int(count_chars);
}

void word_showhex() {
  if (!main_has(1)) return;
  const std::uint8_t* text = main_item(1);
  for (int i = 1; i <= text[0]; ++i) console_printf("%02X ", text[i]);
  pop_free();
}

}  // namespace korva
