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
    ended_ = true;
    return EOF;
  }
  if (c == kCR) {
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

std::string TextReader::rest() {
  std::string out;
  for (int c = get(); c != EOF; c = get()) out += static_cast<char>(c);
  return out;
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
