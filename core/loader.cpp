#include "core/loader.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "core/compiler.hpp"
#include "core/line_pieces.hpp"
#include "core/line_state.hpp"
#include "core/state.hpp"
#include "core/word_table.hpp"
#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "platform/waits.hpp"

namespace korva {

std::int32_t load_active = 0;
std::int32_t load_line_number = -1;
std::int32_t autostart_before_load = -1;
std::int32_t autostart_to_run = -1;
std::uint8_t load_line[kTextHolder];
std::uint8_t load_line_before[kTextHolder];
std::uint8_t load_line_before_that[kTextHolder];
std::uint8_t load_name[kTextHolder];
std::uint8_t next_load_name[kTextHolder];

namespace {

constexpr int kEndMark = -1;
// The byte that ends a file read as text (platform/text_file.hpp).
constexpr std::uint8_t kTextEnd = 26;

platform::FileHandle load_file;
std::optional<platform::TextReader> reader;
bool end_mark_met = false;
// The line being read, cut into the pieces that run one by one.
LinePieces line_pieces(static_cast<std::size_t>(kLoaderLineMax));
// The piece to run; its room serves every piece.
std::string current_piece;

// The last two bytes read and the characters stored in the current line.
std::uint8_t previous_char = ' ';
std::uint8_t current_char = ' ';
std::int32_t line_length = 0;

void set_counted(std::uint8_t* holder, const std::string& s) {
  const std::size_t n = s.size() > static_cast<std::size_t>(kLoaderLineMax) ? kLoaderLineMax : s.size();
  holder[0] = static_cast<std::uint8_t>(n);
  std::memcpy(holder + 1, s.data(), n);
  holder[n + 1] = 0;
}

void clear_history() {
  load_line[0] = 0;
  load_line_before[0] = 0;
  load_line_before_that[0] = 0;
}

void close_text() {
  reader.reset();
  load_file.reset();
  line_pieces.clear();
  end_mark_met = false;
}

std::int32_t newest_autostart() {
  std::uint8_t name[16];
  const char* word = "autostart";
  name[0] = static_cast<std::uint8_t>(std::strlen(word));
  std::memcpy(name + 1, word, name[0]);
  const std::int32_t k = find_definition(name);
  return k > 0 ? k : -1;
}

// Next byte of the text; the end of the file and a byte 255 are end marks.
// Carriage returns are dropped: a CR LF line end is read as its LF.
int next_byte() {
  if (!reader) return kEndMark;
  for (;;) {
    const int c = reader->get();
    if (c == EOF || c == 255) return kEndMark;
    if (c == '\r') continue;
    previous_char = current_char;
    current_char = static_cast<std::uint8_t>(c);
    return c;
  }
}

// The next character of the current line; -1 at its end, a line feed or an
// end mark (which ends the text too).
int next_line_char() {
  const int c = next_byte();
  if (c == kEndMark) end_mark_met = true;
  if (c == kEndMark || c == '\n') return -1;
  ++line_length;
  return c;
}

// Begins the next line of the file; false at the end of the text.
bool begin_line() {
  if (end_mark_met) return false;
  const int c = next_byte();
  if (c == kEndMark) {
    end_mark_met = true;
    return false;
  }
  ++load_line_number;
  line_length = c == '\n' ? 0 : 1;
  line_pieces.begin(c == '\n' ? -1 : c);
  return true;
}

// Characters of the current line still unread, counted as the load will
// read them. They are read from the descriptor at the stream's place, which
// stays where it is: the line is never held.
std::size_t unread_line_length() {
  std::FILE* f = load_file.get();
  off_t at = f ? ftello(f) : -1;
  if (at < 0) return 0;
  std::size_t n = 0;
  char chunk[65536];
  for (;;) {
    const ssize_t got = pread(fileno(f), chunk, sizeof chunk, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return n;
    for (ssize_t i = 0; i < got; ++i) {
      const auto c = static_cast<std::uint8_t>(chunk[i]);
      if (c == '\n' || c == 255 || c == kTextEnd) return n;
      if (c != '\r') ++n;
    }
    at += got;
  }
}

void pause_ms(int ms) {
  if (ms <= 0 || platform::waits_skipped()) return;
  console_flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool is_q(std::uint8_t k) { return k == 'q' || k == 'Q'; }

// Pause between lines, then the keys: q stops the load, a blank waits for
// one more key (q stops it then too), anything else is ignored.
void pace_and_listen() {
  if (loader_fast != 0) return;
  if (loader_pause_ms == 1) {
    if (std::rand() % 8 == 1) pause_ms(1);
  } else {
    pause_ms(loader_pause_ms);
  }
  if (!key_typed()) return;
  std::uint8_t k = wait_key();
  if (k == ' ') k = wait_key();
  if (is_q(k)) end_load();
}

void warn_open_long_remark() {
  print_line("\n\n\nON PROGRAM COMPLETION, = STILL IN COMMENTARY MODE.\n\n");
  print_line("The mode **** is on; it require a { somewhere, inserted.\n");
  print_text("Please press a key to continue performance. Thanks. ");
  wait_key();
  print_line("\n");
  clear_by_mode();
}

}  // namespace

void reset_loader_characters() {
  previous_char = ' ';
  current_char = ' ';
  line_length = 0;
}

void start_load() {
  reset_loader_characters();
  load_line_number = -1;
  clear_history();
  load_name[0] = 0;

  const std::string name(reinterpret_cast<const char*>(next_load_name + 1), next_load_name[0]);
  const std::string file_name = name + ".TXT";

  clear_by_mode();
  print_line("");
  print_line("");
  print_line("KORVA QV2 WOX3");
  print_line("");
  print_line("FIRST-HAND QV2 WOX3 PROGRAMS...");
  print_line("");

  // A text that `in` replaces is closed first.
  close_text();
  platform::FileHandle file = platform::dos_fopen(file_name, "rt");
  if (!file) {
    print_line(" ");
    print_text("     ");
    print_text(next_load_name);
    print_line("   <<< IS THAT A KORVA QV2 PROGRAM?  ");
    print_line(" ");
    // A load in progress has lost its file: it ends here.
    if (load_active != 0) end_load();
    return;
  }
  load_file = std::move(file);
  reader.emplace(load_file.get(), true);
  load_active = -1;
  autostart_before_load = newest_autostart();
  autostart_to_run = -1;
  text_line[0] = 0;
  std::memcpy(load_name, next_load_name, next_load_name[0] + 1u);
  load_name[next_load_name[0] + 1] = 0;
  load_line_number = 0;
}

bool next_load_line() {
  if (load_active == 0) return false;
  if (!line_pieces.open() && !begin_line()) {
    end_load_at_end_of_text();
    return text_line[0] != 0;
  }
  const bool first_piece = line_pieces.given() == 0;
  line_pieces.next(current_piece, next_line_char);
  if (first_piece && line_pieces.open()) {
    console_printf("\n  LINE %d HOLDS %zu CHARACTERS, MORE THAN %d: IT IS READ IN PIECES.  \n", load_line_number,
                   line_pieces.taken() + unread_line_length(), kLoaderLineMax);
  }
  std::memcpy(load_line_before_that, load_line_before, sizeof load_line_before);
  std::memcpy(load_line_before, load_line, sizeof load_line);
  set_counted(load_line, current_piece);
  std::memcpy(text_line, load_line, sizeof load_line);
  if (loader_echo != 0 && text_line[0] != 0) print_line(text_line);
  pace_and_listen();
  return text_line[0] != 0;
}

void end_load_at_end_of_text() {
  end_load();
  if (autostart_to_run != -1) {
    const char* word = "autostart";
    text_line[0] = static_cast<std::uint8_t>(std::strlen(word));
    std::memcpy(text_line + 1, word, text_line[0]);
  } else {
    text_line[0] = 0;
  }
}

void end_load() {
  // The abort prints its report and marks the line number -1 before it
  // ends the load; that report stays on the screen.
  const bool ended_by_abort = load_line_number == -1;
  close_text();
  console_textcolor(text_colour);
  loader_echo = 0;
  loader_fast = -1;
  if (in_long_remark != 0) warn_open_long_remark();
  in_long_remark = 0;
  in_remark = 0;
  loader_pause_ms = 30;
  load_active = 0;
  load_line_number = -1;
  clear_history();

  const std::int32_t newest = newest_autostart();
  if (ended_by_abort || newest == autostart_before_load) {
    autostart_to_run = -1;
    print_line("\n");
  } else {
    clear_by_mode();
    autostart_to_run = newest;
  }
}

}  // namespace korva
