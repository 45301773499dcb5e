/*
 * Translates between DOS text and plain bytes one character at a time. The line, part and block
 * readers draw on get(), so CR LF folding and the stop at byte 26 hold for them alike, and write()
 * sends its bytes through put().
 */
#include "platform/text_file.hpp"

namespace platform {

namespace {
constexpr int kCR = 13;
constexpr int kLF = 10;
constexpr int kEndOfText = 26;
}  // namespace

int TextReader::get() {
  if (!file_ || ended_) return EOF;
  int c = std::getc(file_);
  if (c == EOF) return EOF;
  if (!text_) return c;
  if (c == kEndOfText) {
    // Remembered, since the bytes after 26 are still in the file and the next call would read
    // them.
    ended_ = true;
    return EOF;
  }
  if (c == kCR) {
    // One byte of lookahead tells a pair from a lone CR; pushed back, it lets CR CR LF read as a
    // CR and then a line end.
    const int next = std::getc(file_);
    if (next == kLF) return kLF;
    if (next != EOF) std::ungetc(next, file_);
  }
  return c;
}

bool TextReader::get_line(std::string& line) {
  line.clear();
  int c = get();
  if (c == EOF) return false;
  while (c != EOF && c != kLF) {
    line += static_cast<char>(c);
    c = get();
  }
  return true;
}

bool TextReader::get_line_part(std::string& part, std::size_t most, bool& line_end) {
  part.clear();
  line_end = false;
  // With `most` 3, "abc" LF comes as "abc" with line_end false, then as an empty part with
  // line_end true.
  while (part.size() < most) {
    const int c = get();
    if (c == EOF) {
      line_end = !part.empty();
      return line_end;
    }
    if (c == kLF) {
      line_end = true;
      return true;
    }
    part += static_cast<char>(c);
  }
  return true;
}

bool TextReader::get_some(std::string& out, std::size_t most) {
  out.clear();
  for (int c; out.size() < most && (c = get()) != EOF;) out += static_cast<char>(c);
  return !out.empty();
}

void TextWriter::put(int c) {
  if (!file_) return;
  if (text_ && c == kLF) std::putc(kCR, file_);
  std::putc(c, file_);
}

void TextWriter::write(std::string_view bytes) {
  for (const char c : bytes) put(static_cast<unsigned char>(c));
}

}  // namespace platform
