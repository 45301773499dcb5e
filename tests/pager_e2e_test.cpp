// `more` and `more2` through the real varno234: pages of 22 lines, the
// space bar for the next page, any other key to stop.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e.hpp"

namespace {

const std::string kPrompt = "                                 t o u c h   s p a c e  \n";

// The bytes printed after the typed line that pages the file (keys
// follow that line on the input).
std::string paged(const std::string& file, const std::string& word, const std::string& keys = "") {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "draun/draunian/f.txt", file);
  const std::string out = e2e::transcript(e2e::korva(":f.txt " + word + "\n" + keys + ":end pop\n", opt).out);
  // Between the typed line and the next one (after its prompt of three blanks).
  const std::string typed = ":f.txt " + word + "\n";
  const auto from = out.find(typed);
  const auto to = out.find("   :end pop");
  if (from == std::string::npos || to == std::string::npos) return "unexpected: " + out;
  return out.substr(from + typed.size(), to - from - typed.size());
}

std::string lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line" + std::to_string(i) + "\r\n";
  return s;
}

std::string shown(int from, int to, const std::string& indent = "") {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line" + std::to_string(i) + "\n" + indent;
  return s;
}

TEST(Pager, ShortFileWithoutPrompt) {
  EXPECT_EQ(paged(lines(1, 22), "more"), shown(1, 22));
  EXPECT_EQ(paged("no line end", "more"), "no line end");
}

TEST(Pager, SpaceShowsTheNextPageAnyOtherKeyStops) {
  EXPECT_EQ(paged(lines(1, 23), "more", " "), shown(1, 22) + kPrompt + shown(23, 23));
  EXPECT_EQ(paged(lines(1, 50), "more", "  "), shown(1, 22) + kPrompt + shown(23, 44) + kPrompt + shown(45, 50));
  EXPECT_EQ(paged(lines(1, 50), "more", "q"), shown(1, 22) + kPrompt);
}

TEST(Pager, EveryKindOfLineEndCountsOnce) {
  EXPECT_EQ(paged("a\r\nb\rc\nd\r\n\r\ne", "more"), "a\nb\nc\nd\n\ne");
  // Read in text mode, CR CR LF is CR and a line end, which follows the CR.
  EXPECT_EQ(paged("d\r\r\ne\n", "more"), "d\ne\n");
  EXPECT_EQ(paged("before\xFF" "after\r\n", "more"), "before");
}

TEST(Pager, More2IndentsEveryLine) {
  const std::string six = "      ";
  EXPECT_EQ(paged("a\r\nb\r\n", "more2"), six + "a\n" + six + "b\n" + six);
  EXPECT_EQ(paged(lines(1, 23), "more2", " "), six + shown(1, 22, six) + kPrompt + six + shown(23, 23, six));
}

TEST(Pager, NamesThatDoNotOpen) {
  e2e::Options opt;
  const std::string out = e2e::transcript(e2e::korva(":left :missing more :x }} more2 pop pop pop\n", opt).out);
  EXPECT_NE(out.find("\nleft\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nx\n"), std::string::npos) << out;
}

}  // namespace
