/*
 * Appends escaped one-line records to the file named by settings().cmdlog. The three log functions
 * format their text with log_text or log_argv and pass it to append_line, which opens and closes
 * the file on each call. With no file name set, or when the open fails, the record is dropped
 * silently.
 */
#include "platform/command_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/settings.hpp"

namespace platform {

namespace {

void append_line(const std::string& prefix, const std::string& text) {
  const std::string& file = settings().cmdlog;
  if (file.empty()) return;
  const std::string line = prefix + text + "\n";
  // One write with O_APPEND, so lines from a restarted environment or a
  // child follow in order and never interleave.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace

std::string log_text(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    // Where char is signed, bytes from 128 up would be negative and pass the test below 32, so
    // they would be escaped too.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string log_argv(const std::vector<std::string>& argv) {
  std::string out;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i) out += ' ';
    const std::string& a = argv[i];
    // Quoting keeps an empty argument visible: copy, a b and an empty string are logged as copy "a
    // b" "".
    const bool quote = a.empty() || a.find_first_of(" \"") != std::string::npos;
    out += quote ? "\"" + log_text(a) + "\"" : log_text(a);
  }
  return out;
}

void log_command_line(const std::string& line) { append_line("cmd: ", log_text(line)); }
void log_start(const std::vector<std::string>& argv) { append_line("start: ", log_argv(argv)); }
void log_exec(const std::vector<std::string>& argv) { append_line("exec: ", log_argv(argv)); }

}  // namespace platform
