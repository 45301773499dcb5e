// Terminal bytes turned into DOS key bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.hpp"

namespace {

// Each call gets a fresh decoder, so no half sequence carries over from one case to the next. The
// result is flat: an extended key adds two entries, a 0 and then its code, so "\x1b[A" gives {0,
// 72}.
std::vector<int> decode(const std::string& bytes, bool burst_ends = true) {
  platform::KeyDecoder d;
  // Taken as unsigned char, a byte such as 0xC3 is fed as 195; a signed char would make it
  // negative.
  for (unsigned char b : bytes) d.feed(b);
  if (burst_ends) d.end_of_burst();
  std::vector<int> keys;
  while (d.has_key()) keys.push_back(d.pop_key());
  return keys;
}

// Several spellings of one key must meet in one code: home comes as Esc [H, Esc [1~ or Esc [7~ and
// gives 0, 71 each time. A modifier changes the code for some keys only: 1;5 before D turns 75
// into 115, while 1;2 before A leaves 72.
TEST(KeyDecoder, SequencesBecomeDosExtendedKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"up", "\x1b[A", {0, 72}},
      {"down", "\x1b[B", {0, 80}},
      {"right", "\x1b[C", {0, 77}},
      {"left", "\x1b[D", {0, 75}},
      {"up, application mode", "\x1bOA", {0, 72}},
      {"home", "\x1b[H", {0, 71}},
      {"home, vt", "\x1b[1~", {0, 71}},
      {"home, rxvt", "\x1b[7~", {0, 71}},
      {"end", "\x1b[F", {0, 79}},
      {"end, vt", "\x1b[4~", {0, 79}},
      {"page up", "\x1b[5~", {0, 73}},
      {"page down", "\x1b[6~", {0, 81}},
      {"insert", "\x1b[2~", {0, 82}},
      {"delete", "\x1b[3~", {0, 83}},
      {"F1", "\x1bOP", {0, 59}},
      {"F4", "\x1bOS", {0, 62}},
      {"F1, linux console", "\x1b[[A", {0, 59}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F10", "\x1b[21~", {0, 68}},
      {"F11", "\x1b[23~", {0, 133}},
      {"ctrl-left", "\x1b[1;5D", {0, 115}},
      {"ctrl-right", "\x1b[1;5C", {0, 116}},
      {"shift-F1", "\x1b[1;2P", {0, 84}},
      {"alt-F2", "\x1b[12;3~", {0, 105}},
      {"shift-up is up", "\x1b[1;2A", {0, 72}},
      {"shift-tab", "\x1b[Z", {0, 15}},
      {"two keys in one read", "\x1b[A\x1b[B", {0, 72, 0, 80}},
      {"unknown sequence dropped", "\x1b[200~x", {'x'}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// Bytes that give no cp437 character become one '?' for the whole character, so the three bytes E2
// 82 AC give a single entry. A byte that breaks a character off is still decoded itself: C3 then x
// gives '?' and 'x'.
TEST(KeyDecoder, OrdinaryAndControlKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"letters", "aZ9", {'a', 'Z', '9'}},
      {"enter", "\r", {13}},
      {"ctrl-j stays a line feed", "\n", {10}},
      {"backspace key (DEL)", "\x7f", {8}},
      {"ctrl-h", "\b", {8}},
      {"ctrl-c is a key", "\x03", {3}},
      {"tab", "\t", {9}},
      {"lone esc", "\x1b", {27}},
      {"esc then a letter", "\x1bx", {27, 'x'}},
      {"esc then esc", std::string("\x1b\x1b"), {27, 27}},
      {"utf-8 a-umlaut is cp437 132", "\xC3\xA4", {132}},
      {"utf-8 shade block is 178", "\xE2\x96\x93", {178}},
      {"no cp437 glyph", "\xE2\x82\xAC", {'?'}},
      {"stray continuation byte", "\x80", {'?'}},
      {"broken utf-8", "\xC3x", {'?', 'x'}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, HalfSequencesWaitForMoreBytes) {
  platform::KeyDecoder d;
  d.feed(0x1b);
  d.feed('[');
  EXPECT_TRUE(d.pending());
  EXPECT_FALSE(d.has_key()) << "an Esc may still begin a sequence";
  d.feed('A');
  EXPECT_FALSE(d.pending());
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.pop_key(), 0);
  EXPECT_EQ(d.pop_key(), 72);

  // The two pops above emptied the queue, so the same decoder can show that half a UTF-8 character
  // is held back like half an Esc sequence.
  d.feed(0xC3);
  EXPECT_TRUE(d.pending());
  d.feed(0xA4);
  EXPECT_EQ(d.pop_key(), 132);

  // Here the burst does end, and the held bytes come out as keys of their own, without a leading
  // 0.
  EXPECT_EQ(decode("\x1b[", true), (std::vector<int>{27, '['})) << "Esc and [ typed alone";
}

}  // namespace
