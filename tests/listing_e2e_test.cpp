// The listing words through the real varno234, and the character streams
// that the file-conversion words read and write with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/char_streams.hpp"
#include "tests/e2e.hpp"

namespace {

// The search resumes one place after the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa".
std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// Names DEMO on the command line with its text stored in a fresh root. The characters in typed
// serve both the keys asked for during the load and the prompt after it.
std::string load(const std::string& text, const std::string& typed) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "draun/draunian/DEMO.TXT", text);
  opt.args = {"DEMO"};
  return e2e::session(typed, opt);
}

const std::string kHeader = "\n\nKORVA QV2 WOX3\n\nFIRST-HAND QV2 WOX3 PROGRAMS...\n\n";

// The pop on the next line prints 3, which shows that listing the stack took nothing from it.
TEST(Listing, StkShowsTheMainStackTopFirstAndKeepsIt) {
  EXPECT_EQ(e2e::session("stk\n1 2 3 stk\npop\n"), "   stk\n \n   1 2 3 stk\n \n3\n2\n1\n   pop\n3\n   \n");
}

// With no definitions the word prints nothing, and the rest of its line still runs. Five
// definitions fill one line with e, d, c and leave b and a for the second.
TEST(Listing, NewsListsDefinitionsNewestFirstThreeToALine) {
  EXPECT_EQ(e2e::session("news 7 pop\n"), "   news 7 pop\n7\n   \n");
  EXPECT_EQ(e2e::session("//sublime a super| //sublime b super| //sublime c super| //sublime d super| "
                         "//sublime e super| news\n"),
            "   //sublime a super| //sublime b super| //sublime c super| //sublime d super| //sublime e super| "
            "news\n \ne     d     c \nb     a      \n   \n");
}

// At three to a line, 66 names need at least 22 lines: more than twenty but well under forty, so
// one pause is due.
TEST(Listing, NewsPausesEveryTwentyLines) {
  std::string defs;
  // Ten definitions go on each typed line; the last six are ended by the line feed put before
  // news.
  for (int i = 0; i < 66; ++i) defs += "//sublime w" + std::to_string(i) + (i % 10 == 9 ? " super|\n" : " super| ");
  const std::string pause = "                                 t o u c h   s p a c e  ";
  // A blank goes on to the end; any other key ends the listing.
  const std::string all = e2e::session(defs + "\nnews\n ");
  EXPECT_EQ(count(all, pause), 1u);
  EXPECT_NE(all.find("w2 \nw1     w0      \n"), std::string::npos);
  // The x answers the pause and is used up there, so the prompt receives just "5 pop".
  const std::string cut = e2e::session(defs + "\nnews\nx5 pop\n");
  EXPECT_EQ(count(cut, pause), 1u);
  EXPECT_EQ(cut.find("w1     w0"), std::string::npos);
  EXPECT_NE(cut.find("   5 pop\n5\n"), std::string::npos);
}

TEST(Listing, AmiListsEveryWordThenTheDefinitions) {
  const std::string pause = "                                 t o u c h   s p a c e  ";
  // Page after page on blanks, then the definitions.
  const std::string all = e2e::session("//sublime mine super|\nami\n" + std::string(100, ' '));
  // The number of pages depends on how many words there are, so only a lower bound is checked. The
  // names that close the word list are matched exactly, together with the blank line before the
  // definitions.
  EXPECT_GT(count(all, pause), 10u);
  EXPECT_NE(all.find("finl     vfree     vlots      \n \nmine      \n"), std::string::npos) << all.substr(all.size() - 200);
  // Any other key ends it, without the definitions.
  const std::string cut = e2e::session("//sublime mine super|\nami\nq");
  EXPECT_EQ(count(cut, pause), 1u);
  // The blanks after the name matter: the typed line also holds "mine", but followed by a single
  // blank and "super|".
  EXPECT_EQ(cut.find("mine     "), std::string::npos);
}

TEST(Listing, LookstkReportsTheStacks) {
  // Nothing to report: no output and no key taken.
  EXPECT_EQ(e2e::session("lookstk 4 pop\n"), "   lookstk 4 pop\n4\n   \n");
  // With a number on the stack the report waits for a key. The x is taken there and does not turn
  // up at the prompt.
  EXPECT_EQ(e2e::session("1 lookstk\nx"),
            "   1 lookstk\n\nHELLO! I JUST WANTED TO SAY HELLO!   the KQ language \n\n   \n");
  // During a load: the line number, and q ends the load.
  const std::string text = "5\nlookstk\n6 pop\n";
  // The 5 on the first line of the text leaves the main stack filled, and lookstk stands on the
  // second, hence "main" and number 2.
  const std::string during = "\n\nHello! I just wanted to say Hello! // the KQ language\nGood news in many stacks, e.g. "
                             "main \nI was thinking of a line, such as number 2\n\n";
  // The key decides whether the third line runs: x lets it print 6, q leaves the 6 out.
  EXPECT_EQ(load(text, "x"), kHeader + during + "6\n\n\n   \n");
  EXPECT_EQ(load(text, "q"), kHeader + during + "\n\n   \n");
}

TEST(Listing, EnterPrintsTheHint) {
  EXPECT_EQ(e2e::session("enter\n"),
            "   enter\n\n\nWhen it says press ENTER it means press the lineshift button.\n\n   \n");
}

// Character streams.
std::vector<int> seen;
// The routine takes no arguments: the reader leaves each character in korva::stream_char before
// calling it. What it collects is global as well, so each case has to clear it first.
void remember() { seen.push_back(korva::stream_char); }

std::filesystem::path temp_file(const std::string& name, const std::string& bytes) {
  const auto p = std::filesystem::temp_directory_path() / name;
  e2e::put_file(p.parent_path(), p.filename().string(), bytes);
  return p;
}

// In the first case CR LF counts as one line end, the two LFs as two and the last CR as one, which
// makes four line feeds around a and b.
TEST(CharStreams, LineEndsReachTheRoutineAsOneLineFeedEach) {
  // The literal with byte 255 is split because c and d would otherwise be read as further hex
  // digits of the escape.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> chars;
  } cases[] = {
      {"CR LF, LF and a lone CR", std::string("a\r\nb\n\n\r"), {'a', '\n', 'b', '\n', '\n', '\n'}},
      {"a byte 255 ends the reading", std::string("ab\xff" "cd"), {'a', 'b'}},
      {"Ctrl-Z ends a text file", std::string("x\x1ay"), {'x'}},
      {"an empty file", std::string(), {}},
  };
  for (const auto& c : cases) {
    const auto p = temp_file("korva-stream-in.txt", c.bytes);
    // Binary mode hands over CR and Ctrl-Z as they stand in the file, leaving their treatment to
    // the reader under test.
    korva::stream_input.reset(std::fopen(p.c_str(), "rb"));
    seen.clear();
    korva::read_stream_file(remember);
    EXPECT_EQ(seen, c.chars) << c.what;
    // The reader closes the global stream itself, and the call after the loop relies on finding it
    // empty.
    EXPECT_FALSE(korva::stream_input) << c.what << ": closed at the end";
  }
  korva::read_stream_file(remember);  // no input file: nothing happens
}

// Line ends are made uniform on the way through: CR LF and LF are both read as one line feed, and
// each is written as CR LF. The last line has no end and gets none.
TEST(CharStreams, WriteToVariaCopiesInTextMode) {
  const auto in = temp_file("korva-stream-in2.txt", "one\r\ntwo\nthree");
  const auto out = std::filesystem::temp_directory_path() / "korva-stream-out.txt";
  korva::stream_input.reset(std::fopen(in.c_str(), "rb"));
  korva::stream_output = platform::AtomicFile::open(out);
  korva::read_stream_file(korva::write_stream_char);
  EXPECT_TRUE(korva::stream_output.commit());
  EXPECT_EQ(e2e::read_file(out), "one\r\ntwo\r\nthree");
}

}  // namespace
