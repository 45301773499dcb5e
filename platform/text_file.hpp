#pragma once
// Files in DOS text mode.
//
// Reading: a CR LF pair is one line end ('\n'), a lone CR passes through, and
// a byte 26 ends the file. Writing: every '\n' goes out as CR LF. In binary
// mode bytes pass untouched both ways. Neither class owns the FILE, and
// neither keeps bytes of its own, so a caller may mix its own calls on the
// FILE with theirs.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class TextReader {
 public:
  explicit TextReader(std::FILE* f, bool text_mode = true) : file_(f), text_(text_mode) {}
  // Next byte (0..255) or EOF.
  int get();
  // Next line without its line end; false at the end of the file when
  // nothing was left to read.
  bool get_line(std::string& line);
  // At most `most` characters of the current line, so that a line of any
  // length can be taken in parts: `line_end` tells whether the line ended
  // (its end read, or the file's) within them. False when the file had
  // ended before: nothing was read.
  bool get_line_part(std::string& part, std::size_t most, bool& line_end);
  // The next characters, at most `most` of them, into `out`; false when
  // none were left.
  bool get_some(std::string& out, std::size_t most);

 private:
  std::FILE* file_;
  bool text_;
  bool ended_ = false;
};

class TextWriter {
 public:
  explicit TextWriter(std::FILE* f, bool text_mode = true) : file_(f), text_(text_mode) {}
  void put(int c);
  void write(std::string_view bytes);
  bool ok() const { return file_ && !std::ferror(file_); }

 private:
  std::FILE* file_;
  bool text_;
};

}  // namespace platform
