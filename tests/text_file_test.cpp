// DOS text mode of files: CR LF, lone CR, byte 26.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"

namespace {

// tmpfile() opens in binary update mode, so the bytes are stored unchanged. The rewind lets the
// reader start at the first byte, and the returned handle owns the file.
platform::FileHandle memory_file(const std::string& bytes) {
  platform::FileHandle f(std::tmpfile());
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  std::rewind(f.get());
  return f;
}

// The rest of what the reader gives, taken `piece` characters at a time.
std::string rest(platform::TextReader& r, std::size_t piece = 3) {
  // The read that reports the end must also leave its string empty.
  std::string all, some;
  while (r.get_some(some, piece)) {
    EXPECT_LE(some.size(), piece);
    all += some;
  }
  EXPECT_EQ(some, "");
  return all;
}

std::string contents(std::FILE* f) {
  // Going back to the start also flushes what a writer has buffered; the raw bytes are then read,
  // so each CR stays visible.
  std::rewind(f);
  std::string out;
  for (int c = std::getc(f); c != EOF; c = std::getc(f)) out += static_cast<char>(c);
  return out;
}

TEST(TextFile, ReaderTurnsCrLfIntoOneLineEndAndStopsAtByte26) {
  // In "\r\r\n" only the second CR belongs to the LF, so the first survives. Strings holding byte
  // 0 or 26 are given a length, which keeps a zero byte from ending them early.
  const struct {
    std::string in;
    bool text;
    std::string out;
  } cases[] = {
      {"a\r\nb\r\n", true, "a\nb\n"},
      {"a\rb", true, "a\rb"},      // a lone CR passes through
      {"a\r", true, "a\r"},
      {"\r\r\n", true, "\r\n"},
      {"a\nb", true, "a\nb"},
      {std::string("ab\x1a" "cd", 5), true, "ab"},
      {std::string("a\r\n\x1a" "z", 5), false, std::string("a\r\n\x1a" "z", 5)},
      {std::string("\0\xff", 2), true, std::string("\0\xff", 2)},
  };
  for (const auto& c : cases) {
    // In pieces that end between a CR and its LF, and in one piece.
    for (const std::size_t piece : {1, 2, 3, 1000}) {
      auto f = memory_file(c.in);
      platform::TextReader r(f.get(), c.text);
      EXPECT_EQ(rest(r, piece), c.out) << piece;
      EXPECT_EQ(r.get(), EOF);  // stays at the end
    }
  }
}

TEST(TextFile, ReaderLines) {
  // The literal is split after \x1a because the "f" of "four" would be read as another hex digit.
  // Byte 26 ends the third line without a line end.
  auto f = memory_file(std::string("one\r\ntwo\nthree\x1a" "four\r\n"));
  platform::TextReader r(f.get());
  std::vector<std::string> lines;
  for (std::string line; r.get_line(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

  auto empty = memory_file("");
  platform::TextReader e(empty.get());
  // Starts non-empty to show that a failed read clears it.
  std::string line = "x";
  EXPECT_FALSE(e.get_line(line));
  EXPECT_EQ(line, "");
}

TEST(TextFile, WriterGivesCrLfInTextModeOnly) {
  auto f = memory_file("");
  platform::TextWriter w(f.get());
  w.write("a\nb\n");
  w.put('\r');
  EXPECT_EQ(contents(f.get()), "a\r\nb\r\n\r");

  auto g = memory_file("");
  platform::TextWriter b(g.get(), false);
  b.write("a\nb\n");
  EXPECT_EQ(contents(g.get()), "a\nb\n");
}

TEST(TextFile, WrittenTextReadsBackTheSame) {
  auto f = memory_file("");
  platform::TextWriter w(f.get());
  // Holds a lone CR but no CR LF pair and no byte 26, neither of which would come back unchanged.
  const std::string text = "line one\nline\rtwo\n\nend";
  w.write(text);
  std::rewind(f.get());
  platform::TextReader r(f.get());
  EXPECT_EQ(rest(r), text);
}

}  // namespace
