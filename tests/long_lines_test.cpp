// Lines read a part at a time give what the whole line gave: the program
// text's pieces and the matrix files' numbers, over random lines of every
// length around the cuts, against the whole-line readers they replace.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_pieces.hpp"
#include "platform/open_file.hpp"
#include "platform/text_file.hpp"
#include "stacks/arith.hpp"
#include "stacks/decimal_line.hpp"

namespace {

using korva::LinePieces;

constexpr std::size_t kLongest = 255;

// The pieces of a whole line: at most kLongest characters each, cut after
// the last blank of the next kLongest + 1 characters (not at the first).
std::vector<std::string> whole_line_pieces(const std::string& line) {
  std::vector<std::string> pieces;
  const std::string_view all(line);
  std::size_t pos = 0;
  while (all.size() - pos > kLongest) {
    std::size_t cut = pos + kLongest;
    const std::size_t blank = all.substr(pos, kLongest + 1).rfind(' ');
    if (blank != std::string_view::npos && blank > 0) cut = pos + blank;
    pieces.emplace_back(all.substr(pos, cut - pos));
    pos = all[cut] == ' ' ? cut + 1 : cut;
  }
  pieces.emplace_back(all.substr(pos));
  return pieces;
}

std::vector<std::string> streamed_pieces(LinePieces& cutter, const std::string& line) {
  std::size_t at = 0;
  cutter.begin(line.empty() ? -1 : static_cast<unsigned char>(line[at++]));
  std::vector<std::string> pieces;
  std::string piece;
  while (cutter.open()) {
    cutter.next(piece, [&] { return at < line.size() ? static_cast<unsigned char>(line[at++]) : -1; });
    pieces.push_back(piece);
  }
  EXPECT_EQ(at, line.size()) << "the whole line was taken";
  EXPECT_EQ(cutter.taken(), line.size());
  EXPECT_EQ(cutter.given(), pieces.size());
  return pieces;
}

// A random line: `length` characters of words and runs of blanks, the
// blanks `density` in 16 of them.
std::string random_line(std::mt19937& rng, std::size_t length, unsigned density) {
  std::string line;
  for (std::size_t i = 0; i < length; ++i) line += rng() % 16 < density ? ' ' : static_cast<char>('a' + rng() % 26);
  return line;
}

TEST(LongLines, PiecesCutAsTheWholeLineWasCut) {
  std::mt19937 rng(20240);
  LinePieces cutter(kLongest);  // one cutter for every line, as the loader has
  for (int round = 0; round < 3000; ++round) {
    // Lengths around one and two pieces, and longer ones.
    const std::size_t lengths[] = {rng() % 8, 250 + rng() % 12, 505 + rng() % 12, rng() % 3000};
    const std::size_t length = lengths[rng() % 4];
    const std::string line = random_line(rng, length, rng() % 17);
    ASSERT_EQ(streamed_pieces(cutter, line), whole_line_pieces(line)) << line;
  }
  // A line dropped part way leaves nothing for the next.
  std::string piece;
  cutter.begin('x');
  cutter.next(piece, [] { return 'y'; });
  cutter.clear();
  EXPECT_FALSE(cutter.open());
  EXPECT_EQ(streamed_pieces(cutter, "ab c"), std::vector<std::string>{"ab c"});
}

// The runtime library's decimal conversion of a whole line.
std::int32_t whole_line_decimal(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  std::int32_t v = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    v = korva::wrap_add(korva::wrap_mul(v, 10), line[i] - '0');
  return negative ? korva::wrap_neg(v) : v;
}

TEST(LongLines, NumbersReadAsTheWholeLineWasRead) {
  std::mt19937 rng(7);
  const std::string alphabet = "  \t\r\v+-0123456789x\n\n\x1a";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const std::size_t length = rng() % 2 ? rng() % 40 : rng() % 400;
    for (std::size_t i = 0; i < length; ++i) bytes += alphabet[rng() % alphabet.size()];

    // The whole lines, as the text reader gives them.
    platform::FileHandle f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    std::rewind(f.get());
    std::vector<std::int32_t> expected;
    {
      platform::TextReader whole(f.get());
      for (std::string line; whole.get_line(line);) expected.push_back(whole_line_decimal(line));
    }
    std::rewind(f.get());
    platform::TextReader in(f.get());
    std::vector<std::int32_t> read;
    for (std::int32_t v = 0; korva::read_decimal_line(in, v);) read.push_back(v);
    ASSERT_EQ(read, expected) << bytes;
  }
}

}  // namespace
